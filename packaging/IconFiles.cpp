// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the program's icon as the desktop's icon theme wants it: PNG files of the usual sizes and one
// SVG, all painted by the same code that paints the windows' icon; and the Windows icon file that goes
// into halvex.exe.
//
//   halvex-icon-files FOLDER      writes FOLDER/hicolor/<N>x<N>/apps/halvex.png,
//                                 FOLDER/hicolor/scalable/apps/halvex.svg and FOLDER/halvex.ico
#include "ui/Pictures.h"

#include <QBuffer>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QSvgGenerator>

#include <cstdio>

namespace {

constexpr int kPngSizes[] = {16, 32, 48, 64, 128, 256};
// The sizes Windows picks from for the title bar, the task bar, Explorer and the Start menu.
constexpr int kIcoSizes[] = {16, 24, 32, 48, 64, 256};
// The side the SVG is drawn at; it scales freely, so this only sets its coordinates.
constexpr int kSvgSize = 256;

bool MakeFolder(const QString& path) {
    if (QDir().mkpath(path))
        return true;
    std::fprintf(stderr, "halvex-icon-files: cannot create %s\n", qPrintable(path));
    return false;
}

QImage Paint(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    halvex::PaintProgramIcon(painter, size);
    return image;
}

bool WritePng(const QString& root, int size) {
    const QString folder = QStringLiteral("%1/hicolor/%2x%2/apps").arg(root).arg(size);
    if (!MakeFolder(folder))
        return false;
    const QString file = folder + QStringLiteral("/halvex.png");
    if (Paint(size).save(file, "PNG"))
        return true;
    std::fprintf(stderr, "halvex-icon-files: cannot write %s\n", qPrintable(file));
    return false;
}

bool WriteSvg(const QString& root) {
    const QString folder = root + QStringLiteral("/hicolor/scalable/apps");
    if (!MakeFolder(folder))
        return false;
    const QString file = folder + QStringLiteral("/halvex.svg");
    QSvgGenerator svg;
    svg.setFileName(file);
    svg.setSize(QSize(kSvgSize, kSvgSize));
    svg.setViewBox(QRect(0, 0, kSvgSize, kSvgSize));
    // Sizes are written in millimetres; at 96 dots an inch, the usual screen reading, the side is kSvgSize.
    svg.setResolution(96);
    svg.setTitle(QStringLiteral("Halvex"));
    svg.setDescription(QStringLiteral("A wave on a round face"));
    QPainter painter;
    if (!painter.begin(&svg)) {
        std::fprintf(stderr, "halvex-icon-files: cannot write %s\n", qPrintable(file));
        return false;
    }
    halvex::PaintProgramIcon(painter, kSvgSize);
    return painter.end();
}

// An icon file of PNG images, which Windows reads at every size: a directory of entries (each with its
// side, 0 for 256, and where its image lies in the file), then the images.
bool WriteIco(const QString& root) {
    QList<QByteArray> images;
    for (int size : kIcoSizes) {
        QByteArray png;
        QBuffer buffer(&png);
        if (!buffer.open(QIODevice::WriteOnly) || !Paint(size).save(&buffer, "PNG"))
            return false;
        images.append(png);
    }
    QByteArray ico;
    QDataStream out(&ico, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    const auto count = static_cast<quint16>(images.size());
    out << quint16(0) << quint16(1) << count;
    quint32 offset = 6 + 16 * count;
    for (qsizetype i = 0; i < images.size(); ++i) {
        const auto side = static_cast<quint8>(kIcoSizes[i] % 256);
        const auto length = static_cast<quint32>(images[i].size());
        out << side << side << quint8(0) << quint8(0) << quint16(1) << quint16(32) << length << offset;
        offset += length;
    }
    for (const QByteArray& png : images)
        out.writeRawData(png.constData(), static_cast<int>(png.size()));
    const QString file = root + QStringLiteral("/halvex.ico");
    QFile f(file);
    if (f.open(QIODevice::WriteOnly) && f.write(ico) == ico.size() && f.flush())
        return true;
    std::fprintf(stderr, "halvex-icon-files: cannot write %s\n", qPrintable(file));
    return false;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: halvex-icon-files FOLDER\n", stderr);
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);
    bool ok = WriteSvg(root);
    for (int size : kPngSizes)
        ok = WritePng(root, size) && ok;
    ok = WriteIco(root) && ok;
    return ok ? 0 : 1;
}

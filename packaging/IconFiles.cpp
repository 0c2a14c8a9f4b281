// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the program's icon as the desktop's icon theme wants it: PNG files of the usual sizes and one
// SVG, all painted by the same code that paints the windows' icon.
//
//   halvex-icon-files FOLDER      writes FOLDER/hicolor/<N>x<N>/apps/halvex.png and
//                                 FOLDER/hicolor/scalable/apps/halvex.svg
#include "ui/Pictures.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QSvgGenerator>

#include <cstdio>

namespace {

constexpr int kPngSizes[] = {16, 32, 48, 64, 128, 256};
// The side the SVG is drawn at; it scales freely, so this only sets its coordinates.
constexpr int kSvgSize = 256;

bool MakeFolder(const QString& path) {
    if (QDir().mkpath(path))
        return true;
    std::fprintf(stderr, "halvex-icon-files: cannot create %s\n", qPrintable(path));
    return false;
}

bool WritePng(const QString& root, int size) {
    const QString folder = QStringLiteral("%1/hicolor/%2x%2/apps").arg(root).arg(size);
    if (!MakeFolder(folder))
        return false;
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        halvex::PaintProgramIcon(painter, size);
    }
    const QString file = folder + QStringLiteral("/halvex.png");
    if (image.save(file, "PNG"))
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
    return ok ? 0 : 1;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "operations/ProgramFolder.h"

#include "support/TextFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcProgramFolder, "halvex.operations.folder", QtInfoMsg)

namespace halvex {

namespace {

const QString LanguagesName = QStringLiteral("Languages");
const QString ListName = QStringLiteral("List.txt");
const QString CatalogueName = QStringLiteral("Frequencies.csv");

bool IsFile(const QString& path) {
    return QFileInfo(path).isFile();
}

QString LanguagesIn(const QString& folder) {
    return FindFileNoCase(folder, LanguagesName);
}

bool HasLanguageList(const QString& folder) {
    return IsFile(FindFileNoCase(LanguagesIn(folder), ListName));
}

bool HasCatalogue(const QString& folder) {
    return IsFile(FindFileNoCase(folder, CatalogueName));
}

// Whether the operator works in this folder: it holds one of the files the program reads or writes.
bool HoldsProgramFiles(const QString& folder) {
    if (QFileInfo(LanguagesIn(folder)).isDir())
        return true;
    for (const char* name :
         {"Frequencies.csv", "custom.csv", "HalvexConfig.txt", "ChannelData.txt", "Halvex.log"})
        if (IsFile(FindFileNoCase(folder, QString::fromLatin1(name))))
            return true;
    return false;
}

QByteArray Md5Of(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Md5);
    hash.addData(&f);
    return hash.result().toHex();
}

} // namespace

ProgramFolder ChooseProgramFolder(const QString& startedIn, const QString& userFolder,
                                  const QStringList& shippedFolders) {
    ProgramFolder place;
    place.folder = startedIn;
    const bool mayStay = MayWorkIn(startedIn);
    if (mayStay && HasLanguageList(startedIn) && HasCatalogue(startedIn))
        return place;

    QString shipped;
    for (const QString& candidate : shippedFolders) {
        if (HasLanguageList(candidate) || HasCatalogue(candidate)) {
            shipped = candidate;
            break;
        }
    }
    if (shipped.isEmpty()) {
        qCDebug(lcProgramFolder) << "no shipped language files or catalogue in" << shippedFolders;
        return place;
    }

    if ((!mayStay || !HoldsProgramFiles(startedIn)) && QDir().mkpath(userFolder)) {
        place.folder = QDir(userFolder).absolutePath();
        place.moved = QDir(place.folder) != QDir(startedIn);
    }
    const QDir target(place.folder);

    // What to copy: every shipped language file the folder lacks (all or none: a list without its
    // files would name languages that cannot be loaded), and the catalogue when there is none.
    QStringList wanted;
    if (!HasLanguageList(place.folder) && HasLanguageList(shipped)) {
        const QDir languages(LanguagesIn(shipped));
        for (const QString& name : languages.entryList(QDir::Files))
            wanted.append(LanguagesName + u'/' + name);
    }
    if (!HasCatalogue(place.folder) && HasCatalogue(shipped))
        wanted.append(QFileInfo(FindFileNoCase(shipped, CatalogueName)).fileName());

    QStringList listed;
    for (const QString& relative : wanted) {
        const QString from = relative.startsWith(LanguagesName + u'/')
                                 ? QDir(LanguagesIn(shipped)).filePath(relative.mid(LanguagesName.size() + 1))
                                 : QDir(shipped).filePath(relative);
        const QString to = target.filePath(relative);
        if (QFileInfo::exists(to))
            continue;
        if (!QDir().mkpath(QFileInfo(to).absolutePath()) || !QFile::copy(from, to)) {
            place.problem += QStringLiteral("%1 could not be copied to %2; ").arg(from, to);
            continue;
        }
        // A copy takes the shipped file's read-only mode along; the operator may edit their own.
        QFile::setPermissions(to, QFile::permissions(to) | QFileDevice::WriteOwner);
        place.copied.append(relative);
        listed.append(QString::fromLatin1(Md5Of(to)) + QStringLiteral("  ") + relative);
    }
    if (!listed.isEmpty()) {
        QFile list(target.filePath(QString::fromLatin1(ShippedListName)));
        if (list.open(QIODevice::Append | QIODevice::Text))
            list.write((listed.join(u'\n') + u'\n').toUtf8());
    }
    if (!place.problem.isEmpty())
        qCWarning(lcProgramFolder) << place.problem;
    if (place.worthTelling())
        qCDebug(lcProgramFolder) << "the operator's files are kept in" << place.folder;
    return place;
}

} // namespace halvex

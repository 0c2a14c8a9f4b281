// SPDX-License-Identifier: GPL-3.0-or-later
#include "operations/ProgramFolder.h"

#include "operations/OperationsLog.h"

#include "support/TextFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLoggingCategory>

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

// Asks for the list file itself, so a Languages folder without List.txt counts as having no
// languages.
bool HasLanguageList(const QString& folder) {
    return IsFile(FindFileNoCase(LanguagesIn(folder), ListName));
}

bool HasCatalogue(const QString& folder) {
    return IsFile(FindFileNoCase(folder, CatalogueName));
}

// Whether the operator works in this folder: it holds one of the files the program reads or writes.
bool HoldsProgramFiles(const QString& folder) {
    // The folder alone is enough here, even without List.txt, so a half-filled working folder is
    // kept and completed rather than left for the user's folder.
    if (QFileInfo(LanguagesIn(folder)).isDir())
        return true;
    for (const char* name :
         {"Frequencies.csv", "custom.csv", "HalvexConfig.txt", "ChannelData.txt", "Halvex.log"})
        if (IsFile(FindFileNoCase(folder, QString::fromLatin1(name))))
            return true;
    return false;
}

// Gives an empty array when the file cannot be opened.
QByteArray Md5Of(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Md5);
    hash.addData(&f);
    return hash.result().toHex();
}

// The checksum each shipped file had when it was copied into `folder`; the last line for a name counts.
QHash<QString, QByteArray> ListedChecksums(const QString& folder) {
    QHash<QString, QByteArray> sums;
    QFile list(QDir(folder).filePath(QString::fromLatin1(ShippedListName)));
    if (!list.open(QIODevice::ReadOnly))
        return sums;
    for (QByteArray line : list.readAll().split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.size() > 34 && line.mid(32, 2) == "  ")
            sums.insert(QString::fromUtf8(line.mid(34)), line.left(32));
    }
    return sums;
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
        qCDebug(lcOperations) << "no shipped language files or catalogue in" << shippedFolders;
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
    // Later starts in the user's own folder bring in the shipped language files of an updated Halvex, as
    // the launcher does on Linux: a file the folder lacks is copied, and one whose checksum is still the
    // listed one (the operator has not changed it) is replaced; any other is the operator's and stays.
    QStringList replaced;
    if (QDir(place.folder) == QDir(userFolder) && HasLanguageList(place.folder) && HasLanguageList(shipped)) {
        const QHash<QString, QByteArray> sums = ListedChecksums(place.folder);
        const QString languages = LanguagesIn(place.folder);
        const QString folderName = QFileInfo(languages).fileName();
        for (const QString& name : QDir(LanguagesIn(shipped)).entryList(QDir::Files)) {
            const QString have = FindFileNoCase(languages, name);
            const QString relative = folderName + u'/' + QFileInfo(have).fileName();
            if (!QFileInfo::exists(have)) {
                wanted.append(relative);
                continue;
            }
            const QByteArray now = Md5Of(have);
            if (now == Md5Of(QDir(LanguagesIn(shipped)).filePath(name))) {
                if (sums.value(relative) != now)
                    listed.append(QString::fromLatin1(now) + QStringLiteral("  ") + relative);
            } else if (sums.value(relative) == now) {
                wanted.append(relative);
                replaced.append(relative);
            }
        }
    }

    for (const QString& relative : wanted) {
        const bool language = relative.section(u'/', 0, 0).compare(LanguagesName, Qt::CaseInsensitive) == 0 &&
                              relative.contains(u'/');
        const QString from = language ? FindFileNoCase(LanguagesIn(shipped), relative.section(u'/', 1))
                                      : QDir(shipped).filePath(relative);
        const QString to = target.filePath(relative);
        if (replaced.contains(relative) && !QFile::remove(to)) {
            place.problem += QStringLiteral("%1 could not be replaced; ").arg(to);
            continue;
        }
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
        qCWarning(lcOperations) << place.problem;
    if (place.worthTelling())
        qCDebug(lcOperations) << "the operator's files are kept in" << place.folder;
    return place;
}

} // namespace halvex

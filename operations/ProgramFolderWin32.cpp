// SPDX-License-Identifier: GPL-3.0-or-later
#include "operations/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

namespace halvex {

namespace {

// Settles on Windows which folders may hold the shipped files, where the operator's own files go
// and whether a given folder can take them. Paths from the shell and the environment are turned to
// forward slashes first, so that they compare and join as Qt paths do. A folder is judged first by
// its place under Program Files and then by an actual write.
QString KnownFolder(REFKNOWNFOLDERID id) {
    PWSTR path = nullptr;
    QString folder;
    // The shell allocates the path and the caller frees it, once it is copied into the QString.
    // CoTaskMemFree accepts null, so a failed call needs no branch of its own.
    if (SUCCEEDED(::SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &path)))
        folder = QDir::fromNativeSeparators(QString::fromWCharArray(path));
    ::CoTaskMemFree(path);
    return folder;
}

bool IsWithin(const QString& folder, const QString& outer) {
    if (outer.isEmpty())
        return false;
    const QString inner = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    const QString base = QDir::cleanPath(outer);
    // The added slash keeps siblings apart: C:/Program Files (x86) does not lie within C:/Program
    // Files.
    return inner.compare(base, Qt::CaseInsensitive) == 0 ||
           inner.startsWith(base + u'/', Qt::CaseInsensitive);
}

// Whether a new file can be made in `folder`. The folder's read-only attribute says nothing on
// Windows and its permissions are hard to read, so a file is made and removed again.
bool CanWriteIn(const QString& folder) {
    const QString probe = QDir(folder).filePath(
        QStringLiteral(".halvex-%1.probe").arg(QRandomGenerator::global()->generate(), 0, 36));
    // CREATE_NEW refuses a name already taken, so no existing file is overwritten, and closing the
    // handle deletes the probe.
    const HANDLE file =
        ::CreateFileW(QDir::toNativeSeparators(probe).toStdWString().c_str(), GENERIC_WRITE, 0, nullptr,
                      CREATE_NEW, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    ::CloseHandle(file);
    return true;
}

} // namespace

QStringList ShippedDataFolders(const QString& programFolder) {
    const QDir program(programFolder);
    QStringList folders{QDir::cleanPath(program.absolutePath()),
                        QDir::cleanPath(program.filePath(QStringLiteral("share/halvex"))),
                        QDir::cleanPath(program.filePath(QStringLiteral("../share/halvex"))),
                        QDir::cleanPath(program.filePath(QStringLiteral("../../../share/halvex")))};
    folders.removeDuplicates();
    return folders;
}

QString UserDataFolder() {
    QString roaming = KnownFolder(FOLDERID_RoamingAppData);
    if (roaming.isEmpty())
        roaming = QDir::fromNativeSeparators(qEnvironmentVariable("APPDATA"));
    return QDir(roaming).filePath(QStringLiteral("Halvex"));
}

bool MayWorkIn(const QString& folder) {
    if (IsWithin(folder, KnownFolder(FOLDERID_ProgramFiles)) ||
        IsWithin(folder, KnownFolder(FOLDERID_ProgramFilesX86)))
        return false;
    return CanWriteIn(folder);
}

} // namespace halvex

// SPDX-License-Identifier: GPL-3.0-or-later
#include "operations/ProgramFolder.h"

#include <QDir>
#include <QStandardPaths>

namespace halvex {

// Answers from Qt's generic data locations where the shipped files may lie and where the
// operator's own are kept.
QStringList ShippedDataFolders(const QString& programFolder) {
    QStringList folders;
    for (const QString& data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        folders.append(QDir(data).filePath(QStringLiteral("halvex")));
    const QDir program(programFolder);
    folders.append(QDir::cleanPath(program.filePath(QStringLiteral("../share/halvex"))));
    folders.append(QDir::cleanPath(program.filePath(QStringLiteral("../../../share/halvex"))));
    // For a program in /usr/bin the first of these is /usr/share/halvex, often listed already as a
    // data folder; the earlier entry stays, so the order of asking holds.
    folders.removeDuplicates();
    return folders;
}

QString UserDataFolder() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("halvex"));
}

bool MayWorkIn(const QString&) {
    return true;
}

} // namespace halvex

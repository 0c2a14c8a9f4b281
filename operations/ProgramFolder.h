// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace halvex {

// Where the program keeps the operator's files for this run. Halvex works in the folder it is started
// in; started from a terminal in a folder that holds none of its files (the home folder, say), it works
// in the user's own data folder instead, as its launcher does. Whatever of the shipped language files
// and the sample catalogue the chosen folder lacks is copied into it from the installed data folders.
struct ProgramFolder {
    QString folder;     // the working directory of this run
    QStringList copied; // shipped files brought in, relative to `folder` ("Languages/English.txt")
    bool moved = false; // `folder` is not where the program was started
    QString problem;    // what could not be copied, for the log; empty when nothing failed

    // Whether the operator should be told where the files are: they are not simply where they were.
    bool worthTelling() const { return moved || !copied.isEmpty(); }
};

// The folders that may hold the shipped files (a Languages folder and Frequencies.csv), in the order
// they are asked. On Linux: "halvex" under each data folder of the desktop (XDG_DATA_HOME, then
// XDG_DATA_DIRS), then "share/halvex" beside the program's own folder (an install under any prefix, or a
// build tree that holds the shipped files there), then "share/halvex" two levels up (the source tree of
// a build). On Windows: the program's own folder (the installed program and the portable one keep the
// shipped files beside halvex.exe), then "share/halvex" beside it and two levels up.
QStringList ShippedDataFolders(const QString& programFolder);

// The user's own data folder: "halvex" under XDG_DATA_HOME (~/.local/share/halvex) on Linux,
// "Halvex" under the roaming application data folder (%APPDATA%\Halvex) on Windows.
QString UserDataFolder();

// Whether the operator's files may be kept in `folder`, which is then used as it stands when it holds
// them. Always on Linux. On Windows not in a folder under Program Files, where the installed program
// and its shipped files live and an operator cannot write, nor in any other folder that cannot be
// written to; a portable copy on a USB stick works where it is.
bool MayWorkIn(const QString& folder);

// Chooses the folder of this run and copies into it what it lacks of the first shipped folder that
// holds anything. A folder that already holds the language list and a catalogue is used as it is.
// Working in the user's own folder, the program also brings in the shipped language files of an update
// that the operator has not changed since they were copied, by the launcher's rule (halvex-launch(1)).
ProgramFolder ChooseProgramFolder(const QString& startedIn, const QString& userFolder,
                                  const QStringList& shippedFolders);

// The list of the shipped files a folder was given, with the checksum of each as it was copied, so
// that an update of the shipped files replaces only those the operator has not changed since. One line
// a file, in the form md5sum writes: "<md5 in hex>  Languages/English.txt".
constexpr const char* ShippedListName = ".halvex-shipped.md5";

} // namespace halvex

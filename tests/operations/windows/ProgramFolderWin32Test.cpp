// SPDX-License-Identifier: GPL-3.0-or-later
// Where the Windows program keeps the operator's files.
#include "operations/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <windows.h>

namespace halvex::test {
namespace {

void Write(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A folder holding what the installer and the portable zip put beside halvex.exe.
void WriteShippedFiles(const QString& folder) {
    Write(folder + "/Languages/List.txt", "# English\r\n");
    Write(folder + "/Languages/English.txt", "MSG1 = \"Loading\"\r\n");
    Write(folder + "/Frequencies.csv", "\"Test\",KHZ,,\"x\",\"727=60\",,,\r\n");
}

QString ProgramFilesFolder() {
    return QDir::fromNativeSeparators(qEnvironmentVariable("ProgramFiles"));
}

TEST(WindowsProgramFolder, TheUsersFolderIsHalvexUnderTheRoamingAppData) {
    ASSERT_FALSE(qEnvironmentVariable("APPDATA").isEmpty());
    EXPECT_EQ(
        UserDataFolder().compare(QDir::fromNativeSeparators(qEnvironmentVariable("APPDATA")) + "/Halvex",
                                 Qt::CaseInsensitive),
        0)
        << UserDataFolder().toStdString();
    // The shipped files are looked for beside the program first.
    EXPECT_EQ(ShippedDataFolders("C:/Program Files/Halvex").value(0), "C:/Program Files/Halvex");
}

// Started where the shipped files lie beside halvex.exe, the program works in the user's folder if
// that is the installed program under Program Files, and where it is if it is a portable copy.
TEST(WindowsProgramFolder, TheInstalledFolderGivesWayAndAPortableOneStays) {
    QTemporaryDir root;
    const QString user = root.filePath("AppData/Halvex");
    const QString installed =
        ProgramFilesFolder() +
        QStringLiteral("/Halvex-test-%1").arg(QRandomGenerator::global()->generate(), 0, 36);
    const QString stick = root.filePath("E/Halvex");
    struct Case {
        const char* name;
        QString folder;
        bool moved;
    };
    const Case cases[] = {{"installed under Program Files", installed, true},
                          {"a portable copy", stick, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteShippedFiles(c.folder);
        EXPECT_EQ(MayWorkIn(c.folder), !c.moved);
        const ProgramFolder place = ChooseProgramFolder(c.folder, user, ShippedDataFolders(c.folder));
        EXPECT_EQ(place.moved, c.moved);
        if (c.moved) {
            EXPECT_EQ(place.folder, QDir(user).absolutePath());
            EXPECT_EQ(place.copied,
                      (QStringList{"Languages/English.txt", "Languages/List.txt", "Frequencies.csv"}));
            EXPECT_TRUE(QFile::exists(user + "/Frequencies.csv"));
        } else {
            EXPECT_EQ(place.folder, c.folder);
            EXPECT_TRUE(place.copied.isEmpty());
        }
        // Nothing is added to where the program was started.
        EXPECT_EQ(QDir(c.folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  (QStringList{"Frequencies.csv", "Languages"}));
    }
    QDir(installed).removeRecursively();
}

} // namespace
} // namespace halvex::test

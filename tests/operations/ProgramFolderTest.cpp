// SPDX-License-Identifier: GPL-3.0-or-later
#include "operations/ProgramFolder.h"

#include "support/TextFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace halvex::test {
namespace {

// A started-in folder, the user's data folder and an installed data folder holding the shipped files.
class ProgramFolderTest : public ::testing::Test {
protected:
    // The user's folder is deliberately not made here, so that its existence later shows whether
    // ChooseProgramFolder created it.
    ProgramFolderTest() {
        QDir(root.path()).mkpath("start");
        QDir(root.path()).mkpath("share/halvex/Languages");
        Write(shipped() + "/Languages/List.txt", "# English\r\n");
        Write(shipped() + "/Languages/English.txt", "MSG1 = \"Loading\"\r\n");
        Write(shipped() + "/Frequencies.csv", "\"Test\",KHZ,,\"x\",\"727=60\",,,\r\n");
    }
    // Makes the parent folders first, as QFile does not. It returns void because ASSERT needs
    // that, and the file is closed on return, so the bytes can be read at once.
    static void Write(const QString& path, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QString start() const { return root.filePath("start"); }
    QString user() const { return root.filePath("user/halvex"); }
    QString shipped() const { return root.filePath("share/halvex"); }
    // The first candidate does not exist, so the shipped files are found only if the search goes
    // on to the second.
    ProgramFolder Choose() const {
        return ChooseProgramFolder(start(), user(), {root.filePath("nothing-here"), shipped()});
    }

    QTemporaryDir root;
};

TEST_F(ProgramFolderTest, AFolderWithoutAnyOfTheFilesGivesWayToTheUsersOwnSeededFolder) {
    const ProgramFolder place = Choose();
    EXPECT_EQ(place.folder, QDir(user()).absolutePath());
    EXPECT_TRUE(place.moved);
    EXPECT_TRUE(place.worthTelling());
    // Paths are relative to the chosen folder and the order counts: the languages by name, then
    // the catalogue.
    EXPECT_EQ(place.copied, (QStringList{"Languages/English.txt", "Languages/List.txt", "Frequencies.csv"}));
    EXPECT_TRUE(QFile::exists(user() + "/Languages/English.txt"));
    EXPECT_TRUE(QFile::exists(user() + "/Frequencies.csv"));
    EXPECT_TRUE(QDir(start()).isEmpty()) << "nothing is written where the program was started";
    // The list of what was copied, in md5sum's form, for the launcher's updates.
    const TextFileContent list = ReadTextLines(user() + "/" + ShippedListName);
    // One line for each file copied; ASSERT, because lines[0] is read next.
    ASSERT_EQ(list.lines.size(), 3);
    QFile english(user() + "/Languages/English.txt");
    ASSERT_TRUE(english.open(QIODevice::ReadOnly));
    // The sum is taken from the copy in the user's folder: 32 hex digits, two spaces, then the
    // relative path.
    EXPECT_EQ(
        list.lines[0],
        QString::fromLatin1(QCryptographicHash::hash(english.readAll(), QCryptographicHash::Md5).toHex()) +
            "  Languages/English.txt");

    // The next start from the same place finds the seeded folder whole and copies nothing.
    const ProgramFolder again = Choose();
    EXPECT_EQ(again.folder, QDir(user()).absolutePath());
    // moved says that the folder is not the one started in, so it stays true when nothing had to
    // be copied.
    EXPECT_TRUE(again.moved);
    EXPECT_TRUE(again.copied.isEmpty());
}

// A later start in the user's folder after an update brings in the new shipped language files, except
// those the operator has changed since they were copied; the catalogue is the operator's from the start.
TEST_F(ProgramFolderTest, AnUpdateReplacesOnlyTheShippedFilesTheOperatorLeftAlone) {
    ASSERT_EQ(Choose().copied.size(), 3);
    Write(user() + "/Languages/List.txt", "# English\r\n# Mine\r\n"); // the operator's own list
    Write(shipped() + "/Languages/List.txt", "# English\r\n# Deutsch\r\n");
    Write(shipped() + "/Languages/English.txt", "MSG1 = \"Loading...\"\r\n");
    Write(shipped() + "/Languages/Deutsch.txt", "MSG1 = \"Laden\"\r\n");
    Write(shipped() + "/Frequencies.csv", "\"New\",KHZ,,\"x\",\"1=60\",,,\r\n");

    const ProgramFolder place = Choose();
    EXPECT_EQ(place.folder, QDir(user()).absolutePath());
    EXPECT_EQ(place.copied, (QStringList{"Languages/Deutsch.txt", "Languages/English.txt"}));
    struct Expected {
        const char* file;
        QByteArray bytes;
    };
    const Expected files[] = {
        {"Languages/English.txt", "MSG1 = \"Loading...\"\r\n"},       // untouched: replaced
        {"Languages/Deutsch.txt", "MSG1 = \"Laden\"\r\n"},            // new: brought in
        {"Languages/List.txt", "# English\r\n# Mine\r\n"},            // changed by the operator: kept
        {"Frequencies.csv", "\"Test\",KHZ,,\"x\",\"727=60\",,,\r\n"}, // the operator's catalogue
    };
    for (const Expected& e : files) {
        QFile f(user() + "/" + e.file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << e.file;
        EXPECT_EQ(f.readAll(), e.bytes) << e.file;
    }
    // The replaced file is listed anew, so the next update replaces it again.
    Write(shipped() + "/Languages/English.txt", "MSG1 = \"Loading…\"\r\n");
    EXPECT_EQ(Choose().copied, QStringList{"Languages/English.txt"});
    EXPECT_TRUE(Choose().copied.isEmpty()) << "an unchanged install brings in nothing";

    // An update that ships the operator's own text makes the file a shipped one again.
    Write(shipped() + "/Languages/List.txt", "# English\r\n# Mine\r\n");
    EXPECT_TRUE(Choose().copied.isEmpty());
    Write(shipped() + "/Languages/List.txt", "# English\r\n# Deutsch\r\n");
    EXPECT_EQ(Choose().copied, QStringList{"Languages/List.txt"});
}

// A folder the operator works in keeps being the working directory; only what it lacks is brought in,
// and what it holds is never replaced.
TEST_F(ProgramFolderTest, TheOperatorsFolderStaysAndGetsOnlyWhatItLacks) {
    struct Case {
        const char* name;
        const char* file; // what the started-in folder holds
        QStringList copied;
    };
    // The names are found in other letter cases too. A configuration is not among the shipped
    // files, yet it makes the folder the operator's, so all three are brought in. With a list.txt
    // of its own, the folder counts as having languages and does not get English.txt.
    const Case cases[] = {
        {"a catalogue only", "FREQUENCIES.CSV", {"Languages/English.txt", "Languages/List.txt"}},
        {"a configuration only",
         "HalvexConfig.txt",
         {"Languages/English.txt", "Languages/List.txt", "Frequencies.csv"}},
        {"languages only", "languages/list.txt", {"Frequencies.csv"}},
    };
    for (const Case& c : cases) {
        // The run before copied files into this folder; left there, they would make it whole and
        // the next case would copy nothing.
        QDir(start()).removeRecursively();
        QDir(root.path()).mkpath("start");
        Write(start() + "/" + c.file, "mine\r\n");
        const ProgramFolder place = Choose();
        EXPECT_EQ(place.folder, start()) << c.name;
        EXPECT_FALSE(place.moved) << c.name;
        EXPECT_EQ(place.copied, c.copied) << c.name;
        // Read under the operator's own spelling, to show that the file kept both name and
        // content.
        QFile own(start() + "/" + c.file);
        ASSERT_TRUE(own.open(QIODevice::ReadOnly));
        EXPECT_EQ(own.readAll(), "mine\r\n") << c.name;
    }
    EXPECT_FALSE(QDir(user()).exists()) << "the user's folder is made only when it is used";
}

// The catalogue's name is in lower case here, and the folder still counts as whole.
TEST_F(ProgramFolderTest, AWholeFolderOrNoShippedFilesChangeNothing) {
    Write(start() + "/Languages/List.txt", "# English\r\n");
    Write(start() + "/frequencies.csv", "mine\r\n");
    ProgramFolder place = Choose();
    EXPECT_EQ(place.folder, start());
    EXPECT_FALSE(place.worthTelling());

    QDir(start()).removeRecursively();
    QDir(root.path()).mkpath("start");
    // The only candidate does not exist, so there is nothing to seed the user's folder with, and
    // even an empty start folder is kept.
    place = ChooseProgramFolder(start(), user(), {root.filePath("nothing-here")});
    EXPECT_EQ(place.folder, start());
    EXPECT_FALSE(place.worthTelling());
    EXPECT_FALSE(QDir(user()).exists());
}

} // namespace
} // namespace halvex::test

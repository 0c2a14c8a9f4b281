// SPDX-License-Identifier: GPL-3.0-or-later
// The launcher of the desktop entry: it seeds the user's data folder and brings in updated shipped
// language files without touching those the operator changed.
#include "operations/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace halvex {
namespace {

// An installed tree (bin/ with the launcher and a stand-in for the program, share/halvex) and a home.
class Launch : public ::testing::Test {
protected:
    Launch() {
        QDir(root.path()).mkpath("prefix/bin");
        QDir(root.path()).mkpath("prefix/share/halvex/Languages");
        QFile::copy(QStringLiteral(HALVEX_LAUNCH), bin("halvex-launch"));
        Write(bin("halvex"), "#!/bin/sh\npwd > \"$HALVEX_TEST_OUT\"\n");
        for (const char* name : {"halvex-launch", "halvex"})
            QFile::setPermissions(bin(QString::fromLatin1(name)),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        Ship("Languages/List.txt", "# English\r\nFrancais\r\n");
        Ship("Languages/English.txt", "MSG1 = \"Loading\"\r\n");
        Ship("Languages/French.txt", "MSG1 = \"Chargement\"\r\n");
        Ship("Frequencies.csv", "\"Sample\",KHZ,,\"x\",\"727=60\",,,\r\n");
    }
    static void Write(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        f.write(bytes);
    }
    static QByteArray Read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    QString bin(const QString& name) const { return root.filePath("prefix/bin/" + name); }
    QString shipped() const { return root.filePath("prefix/share/halvex"); }
    QString data() const { return root.filePath("data/halvex"); }
    void Ship(const QString& name, const QByteArray& bytes) { Write(shipped() + "/" + name, bytes); }
    QByteArray User(const QString& name) const { return Read(data() + "/" + name); }

    // Runs the launcher; returns the folder the program was started in.
    QString Run() {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_DATA_HOME", root.filePath("data"));
        env.insert("HALVEX_TEST_OUT", root.filePath("started-in"));
        p.setProcessEnvironment(env);
        p.start("/bin/sh", {bin("halvex-launch")});
        EXPECT_TRUE(p.waitForFinished(10000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return QString::fromLocal8Bit(Read(root.filePath("started-in"))).trimmed();
    }

    QTemporaryDir root;
};

TEST_F(Launch, UpdatesTheShippedLanguagesButNotThoseTheOperatorChanged) {
    EXPECT_EQ(Run(), data());
    EXPECT_EQ(User("Languages/French.txt"), "MSG1 = \"Chargement\"\r\n");
    EXPECT_EQ(User("Frequencies.csv"), Read(shipped() + "/Frequencies.csv"));

    // The operator corrects the French file and edits the catalogue; then Halvex is updated.
    Write(data() + "/Languages/French.txt", "MSG1 = \"Chargement en cours\"\r\n");
    Write(data() + "/Frequencies.csv", "mine\r\n");
    Ship("Languages/English.txt", "MSG1 = \"Loading ...\"\r\n");
    Ship("Languages/French.txt", "MSG1 = \"Chargement ...\"\r\n");
    Ship("Languages/Welsh.txt", "MSG1 = \"Llwytho\"\r\n");
    Ship("Frequencies.csv", "new sample\r\n");
    EXPECT_EQ(Run(), data());
    EXPECT_EQ(User("Languages/English.txt"), "MSG1 = \"Loading ...\"\r\n");
    EXPECT_EQ(User("Languages/French.txt"), "MSG1 = \"Chargement en cours\"\r\n");
    EXPECT_EQ(User("Languages/Welsh.txt"), "MSG1 = \"Llwytho\"\r\n");
    EXPECT_EQ(User("Frequencies.csv"), "mine\r\n");

    // An update after that still reaches the file it replaced, and still spares the operator's.
    Ship("Languages/English.txt", "MSG1 = \"Loading, please wait\"\r\n");
    Run();
    EXPECT_EQ(User("Languages/English.txt"), "MSG1 = \"Loading, please wait\"\r\n");
    EXPECT_EQ(User("Languages/French.txt"), "MSG1 = \"Chargement en cours\"\r\n");
}

// The package installs its files read-only for the user; the copies are the operator's to edit, and the
// next update must be able to replace a copy the operator left alone.
TEST_F(Launch, CopiesOfReadOnlyShippedFilesAreWritable) {
    const QStringList files = {"Languages/List.txt", "Languages/English.txt", "Languages/French.txt",
                               "Frequencies.csv"};
    const auto shipReadOnly = [&](bool readOnly) {
        for (const QString& name : files)
            QFile::setPermissions(shipped() + "/" + name,
                                  readOnly ? QFileDevice::ReadOwner | QFileDevice::ReadGroup |
                                                 QFileDevice::ReadOther
                                           : QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    };
    const auto expectWritable = [&] {
        for (const QString& name : files)
            EXPECT_TRUE(QFileInfo(data() + "/" + name).permissions() & QFileDevice::WriteOwner)
                << name.toStdString();
    };
    shipReadOnly(true);
    Run();
    expectWritable();

    shipReadOnly(false);
    Ship("Languages/English.txt", "MSG1 = \"Loading ...\"\r\n");
    shipReadOnly(true);
    Run();
    EXPECT_EQ(User("Languages/English.txt"), "MSG1 = \"Loading ...\"\r\n");
    expectWritable();
}

// A folder that Halvex seeded itself (started from a terminal) is updated by the launcher the same way.
TEST_F(Launch, UpdatesAFolderThatHalvexSeededItself) {
    QDir(root.path()).mkpath("elsewhere");
    const ProgramFolder place = ChooseProgramFolder(root.filePath("elsewhere"), data(), {shipped()});
    ASSERT_EQ(place.folder, data());
    ASSERT_EQ(User("Languages/English.txt"), "MSG1 = \"Loading\"\r\n");
    Write(data() + "/Languages/French.txt", "MSG1 = \"Chargement en cours\"\r\n");
    Ship("Languages/English.txt", "MSG1 = \"Loading ...\"\r\n");
    Ship("Languages/French.txt", "MSG1 = \"Chargement ...\"\r\n");
    Run();
    EXPECT_EQ(User("Languages/English.txt"), "MSG1 = \"Loading ...\"\r\n");
    EXPECT_EQ(User("Languages/French.txt"), "MSG1 = \"Chargement en cours\"\r\n");
}

} // namespace
} // namespace halvex

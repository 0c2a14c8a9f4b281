// SPDX-License-Identifier: GPL-3.0-or-later
// Where the Linux program looks for the shipped files and keeps the operator's.
#include "operations/ProgramFolder.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace halvex::test {
namespace {

TEST(ShippedDataFolders, AskTheDesktopsDataFoldersThenBesideTheProgram) {
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.filePath("data").toUtf8());
    qputenv("XDG_DATA_DIRS", QByteArray("/opt/a/share:/opt/b/share"));
    const QStringList folders = ShippedDataFolders("/opt/halvex/bin");
    EXPECT_EQ(folders.mid(0, 3),
              (QStringList{home.filePath("data/halvex"), "/opt/a/share/halvex", "/opt/b/share/halvex"}));
    EXPECT_TRUE(folders.contains("/opt/halvex/share/halvex"));
    EXPECT_EQ(UserDataFolder(), home.filePath("data/halvex"));
    qunsetenv("XDG_DATA_HOME");
    qunsetenv("XDG_DATA_DIRS");
}

} // namespace
} // namespace halvex::test

// SPDX-License-Identifier: GPL-3.0-or-later
#include "persistence/ChannelFiles.h"
#include "persistence/ConfigurationFile.h"
#include "support/TextFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace halvex {
namespace {

QByteArray ReadBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Each file the program writes, once with a short old content and once with a new content long enough
// not to fit on the disk the test leaves it (past the page a small file already holds on a tmpfs).
struct Writer {
    const char* file;
    std::function<bool(const QString& folder, bool longVersion)> write;
};

Configuration SomeConfiguration(bool longVersion) {
    Configuration c;
    c.versionNumber = "1.24a 19200 baud";
    c.options.waveform = Waveform::Square;
    c.options.repeatEachFrequency = longVersion ? QString(3000, u'7') : "1";
    c.refreshRate = "8";
    return c;
}

ChannelOptions SomeOptions(bool longVersion) {
    ChannelOptions o;
    o.names = "Ann Lee";
    o.setNames = QStringList{"Calibration 1 kHz  PROV"};
    o.setRows = QStringList{"12"};
    o.setFrequencies = QStringList{"255-256=10,300"};
    o.steps = QStringList{"255-256;10", "300;180"};
    for (int i = 0; longVersion && i < 300; ++i)
        o.steps.append(QString::number(1000 + i) + ";180");
    return o;
}

const Writer Writers[] = {
    {"HalvexConfig.txt",
     [](const QString& folder, bool longVersion) {
         return WriteConfiguration(folder, SomeConfiguration(longVersion)) == FileError::None;
     }},
    {"ChannelData.txt",
     [](const QString& folder, bool longVersion) {
         QStringList names(127), emails(127);
         names[0] = "Ann Lee";
         emails[0] = "ann@example.org";
         if (longVersion)
             names.fill(QStringLiteral("a new name long enough to fill the disk"));
         return SaveChannelData(folder, names, emails) == FileError::None;
     }},
    {"CH2.txt",
     [](const QString& folder, bool longVersion) {
         return WriteChannelOptionFile(folder, 1, SomeOptions(longVersion)) == ChannelFileWrite::Written;
     }},
    {"custom.csv", // appended to, not rewritten: a half line must not stay behind
     [](const QString& folder, bool longVersion) {
         const QString line = longVersion ? "\"Long\",CUST,,\"" + QString(6000, u'd') + "\",\"727\",,,180"
                                          : QStringLiteral("\"Old\",CUST,,\"\",\"727,787=60\",,,180");
         return AppendTextLines(QDir(folder).filePath("custom.csv"), {line}) == FileError::None;
     }},
};

// Writes every file's old content, then for each runs `fullWrite` (the long version on a disk that has
// no room for it) and checks that the write says it failed and left the old file byte for byte, with
// nothing else beside it.
void ExpectOldFilesKept(const QString& folder, const std::function<bool(const Writer&)>& fullWrite) {
    for (const Writer& w : Writers) {
        ASSERT_TRUE(w.write(folder, false)) << w.file;
        const QByteArray before = ReadBytes(QDir(folder).filePath(w.file));
        ASSERT_GT(before.size(), 20) << w.file;
        ASSERT_LT(before.size(), 1000) << w.file;
        const QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden);

        EXPECT_FALSE(fullWrite(w)) << w.file << ": a write that did not reach the disk reported success";
        EXPECT_EQ(ReadBytes(QDir(folder).filePath(w.file)), before) << w.file;
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), files) << w.file;
    }
}

// A process whose files may not grow past 1024 bytes meets every write past that point as a full disk
// does: the write takes what fits and then fails.
TEST(FullDisk, EveryWriterKeepsTheOldFileAndSaysItFailed) {
    QTemporaryDir dir;
    ExpectOldFilesKept(dir.path(), [&](const Writer& w) {
        const pid_t child = fork();
        if (child == 0) {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{1024, 1024};
            setrlimit(RLIMIT_FSIZE, &limit);
            _exit(w.write(dir.path(), true) ? 0 : 1);
        }
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status)) << w.file << ": the writer did not end by itself";
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    });
}

// The same on a real file system that runs full. Only root may mount one.
TEST(FullDisk, EveryWriterKeepsTheOldFileOnAFullTmpfs) {
    if (geteuid() != 0)
        GTEST_SKIP() << "mounting a small file system needs root";
    QTemporaryDir dir;
    if (::mount("tmpfs", QFile::encodeName(dir.path()).constData(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "tmpfs mount refused: " << std::strerror(errno);
    struct Unmount {
        QByteArray at;
        ~Unmount() { ::umount2(at.constData(), MNT_DETACH); }
    } unmount{QFile::encodeName(dir.path())};

    ExpectOldFilesKept(dir.path(), [&](const Writer& w) {
        // Fill what is left of the disk, write, and make room again for the next file's old content.
        const QByteArray filler = QFile::encodeName(dir.filePath("filler"));
        const int fd = ::open(filler.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        EXPECT_GE(fd, 0);
        const QByteArray block(4096, 'f');
        while (::write(fd, block.constData(), std::size_t(block.size())) > 0) {
        }
        ::close(fd);
        const bool ok = w.write(dir.path(), true);
        ::unlink(filler.constData());
        return ok;
    });
}

} // namespace
} // namespace halvex

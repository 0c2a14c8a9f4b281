// SPDX-License-Identifier: GPL-3.0-or-later
// The room start-up makes in the program's table of descriptors for a whole bank of ports.
#include "generator/SystemSerialPort.h"

#include "support/Channels.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace halvex::test {
namespace {

// The size of this process's descriptor table, as the kernel reports it.
int DescriptorTableSize() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("FDSize:"))
            return line.mid(7).trimmed().toInt();
    return -1;
}

int OpenDescriptors() {
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size());
}

// Each open port holds its device and its lock file; the room is for every port of the bank at once.
TEST(PrepareSystemSerialPorts, MakesRoomForTheWholeBankAndLeavesNothingOpen) {
    static_assert(ReservedDescriptors >= 2 * ChannelCount + 100);
    const struct {
        const char* what;
        rlim_t limit; // 0: as the test runs
        int room;
    } cases[] = {
        {"the usual limit", 0, ReservedDescriptors},
        {"a lower limit on open descriptors", 300, 300},
    };
    for (const auto& c : cases) {
        // A child of its own: the table of this process may have grown already, and never shrinks.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            rlimit limit{};
            getrlimit(RLIMIT_NOFILE, &limit);
            if (c.limit != 0) {
                limit.rlim_cur = c.limit;
                if (setrlimit(RLIMIT_NOFILE, &limit) != 0)
                    _exit(3);
            } else if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < rlim_t(ReservedDescriptors)) {
                _exit(4);
            }
            const int open = OpenDescriptors();
            PrepareSystemSerialPorts();
            if (DescriptorTableSize() < c.room)
                _exit(1);
            _exit(OpenDescriptors() == open ? 0 : 2);
        }
        int status = -1;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status)) << c.what;
        if (WEXITSTATUS(status) == 4)
            GTEST_SKIP() << "the limit on open descriptors here is below the room the program makes";
        EXPECT_NE(WEXITSTATUS(status), 1) << c.what << ": the table is smaller than the room";
        EXPECT_NE(WEXITSTATUS(status), 2) << c.what << ": a descriptor was left open";
        EXPECT_NE(WEXITSTATUS(status), 3) << c.what << ": the limit could not be set";
        EXPECT_EQ(WEXITSTATUS(status), 0) << c.what;
    }
}

} // namespace
} // namespace halvex::test

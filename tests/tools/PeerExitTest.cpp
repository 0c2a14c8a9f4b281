// SPDX-License-Identifier: GPL-3.0-or-later
// A program that has a bank port open and is killed before it can close it: its port holds the
// terminal in exclusive mode, which no one takes off once it has gone.
#include "CoreApplication.h"
#include "GeneratorBankSim.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include "RunEventsUntil.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <functional>
#include <unistd.h>

namespace halvex {
namespace {

using test::RunEventsUntil;

// Runs the peer to its end while the bank goes on reading; its exit code, -1 when it did not end.
int RunPeer(const QString& mode, const QString& path) {
    QProcess peer;
    peer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    peer.start(QStringLiteral(HALVEX_SERIAL_PEER), {mode, path});
    if (!peer.waitForStarted(5000) ||
        !RunEventsUntil([&] { return peer.state() == QProcess::NotRunning; }, 10000))
        return -1;
    return peer.exitStatus() == QProcess::NormalExit ? peer.exitCode() : -1;
}

class PeerExit : public ::testing::TestWithParam<int> {
protected:
    static void SetUpTestSuite() { test::EnsureCoreApplication(); }
};

TEST_P(PeerExit, LeavesThePortUsableForTheNextStart) {
    QTemporaryDir dir;
    GeneratorBankSim sim;
    ASSERT_TRUE(sim.open({2}));
    ASSERT_TRUE(sim.writePortMap(dir.path()));
    const QString link = sim.linkPath(2);

    QProcess holder;
    holder.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    holder.start(QStringLiteral(HALVEX_SERIAL_PEER), {"hold", link});
    ASSERT_TRUE(holder.waitForStarted(5000));
    ASSERT_TRUE(RunEventsUntil([&] { return holder.readAllStandardOutput().contains("open"); }, 10000));
    ASSERT_TRUE(sim.waitForLines(2, 1, 5000));
    EXPECT_EQ(sim.peerCount(2), 1);

    // While it lives, it keeps its hold, also when another opener comes and goes (the superuser gets in).
    const int other = ::open(QFile::encodeName(link).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (other >= 0) {
        EXPECT_TRUE(RunEventsUntil([&] { return sim.peerCount(2) == 2; }, 5000));
        ::close(other);
        EXPECT_TRUE(RunEventsUntil([&] { return sim.peerCount(2) == 1; }, 5000));
    }
    const int whileHeld = RunPeer("try", link);
    if (whileHeld == 77)
        GTEST_SKIP() << "this process cannot give up the superuser's way past exclusive mode";
    EXPECT_EQ(whileHeld, 1);
    EXPECT_EQ(sim.peerCount(2), 1);

    ::kill(pid_t(holder.processId()), GetParam());
    ASSERT_TRUE(RunEventsUntil([&] { return holder.state() == QProcess::NotRunning; }, 10000));
    ASSERT_TRUE(RunEventsUntil([&] { return sim.peerCount(2) == 0; }, 5000));

    EXPECT_EQ(RunPeer("port", link), 0);
    ASSERT_TRUE(sim.waitForLines(2, 2, 5000));
    EXPECT_EQ(sim.lines(2).last().text, "bw2");
    EXPECT_EQ(sim.generator(2).rejected, 0);
}

INSTANTIATE_TEST_SUITE_P(Signals, PeerExit, ::testing::Values(SIGTERM, SIGKILL),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(info.param == SIGTERM ? "Sigterm" : "Sigkill");
                         });

} // namespace
} // namespace halvex

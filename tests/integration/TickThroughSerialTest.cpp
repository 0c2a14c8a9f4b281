#include "BankFixture.h"

#include "engine/ChannelControl.h"

namespace halvex::test {
namespace {

using TickThroughSerial = BankFixture;

TEST_F(TickThroughSerial, GeneratorsReceiveTheProgramLineByLine) {
    OpenBank({1, 2, 3});
    ChannelState& first = engine.channels[0];
    first.steps.load({"528;2", "0;1"});
    first.stepCount = 2;
    first.waveform = 2;
    first.dutyCycle = 50;
    ChannelState& gated = engine.channels[1];
    gated.steps.load({"100;10"});
    gated.stepCount = 1;
    gated.gate4Hz = true;
    gated.waveform = 0;
    gated.dutyCycle = 33;

    StartChannel(engine, 0, "1");
    StartChannel(engine, 1, "1");
    for (int t = 1; t <= 30; ++t) {
        engine.Tick();
        Pump();
    }
    EXPECT_EQ(Received(1, 5), QStringList({"bf000000000", "bw2", "bd50", "bf000052800", "bf000000000"}));
    QStringList gatedLines = Received(2, 33);
    ASSERT_EQ(gatedLines.size(), 33);
    EXPECT_EQ(gatedLines.mid(0, 3), QStringList({"bf000000000", "bw0", "bd33"}));
    for (int t = 0; t < 30; ++t)
        EXPECT_EQ(gatedLines[3 + t], t % 2 == 0 ? "bf000010000" : "bf000000000") << t;
    // A channel that never ran got only its 0 Hz from discovery; nothing the bank saw was malformed or
    // came in at the wrong line settings.
    EXPECT_EQ(Received(3, 1), QStringList{"bf000000000"});
    for (int port : {1, 2, 3})
        EXPECT_EQ(sim.generator(port).rejected, 0) << port;
}

TEST_F(TickThroughSerial, AnUnpluggedGeneratorFailsItsWritesWithoutStoppingTheOthers) {
    OpenBank({1, 2});
    for (int ch : {0, 1}) {
        engine.channels[std::size_t(ch)].steps.load({"100;10"});
        engine.channels[std::size_t(ch)].stepCount = 1;
        engine.channels[std::size_t(ch)].gate4Hz = true;
        engine.channels[std::size_t(ch)].status = Running;
    }
    for (int t = 0; t < 4; ++t) {
        engine.Tick();
        Pump();
    }
    sim.unplug(1);
    Pump();
    QElapsedTimer clock;
    clock.start();
    for (int t = 0; t < 20; ++t) {
        engine.Tick();
        Pump();
    }
    EXPECT_LT(clock.elapsed(), 3000) << "writes to a pulled adapter must not block the tick";
    EXPECT_GT(bank.port(0)->failureCount(), 0);
    EXPECT_FALSE(bank.port(0)->errorText().isEmpty());
    EXPECT_EQ(Received(2, 25).size(), 25); // 0 Hz from discovery and 24 gated ticks
}

} // namespace
} // namespace halvex::test

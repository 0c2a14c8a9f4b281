// SPDX-License-Identifier: GPL-3.0-or-later
#include "BankFixture.h"

#include "engine/ChannelControl.h"

#include <QFile>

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

// SerialPorts.txt reaches one terminal three ways: by its path, through a link and through a link to
// that link. Only the first channel owns the generator; the others are listed with their owner, on a
// rescan too, and the generator hears nothing from them.
TEST_F(TickThroughSerial, OneGeneratorServesOneChannel) {
    QString error;
    ASSERT_TRUE(sim.open({1}, &error)) << error.toStdString();
    const QString terminal = sim.terminalPath(1);
    const QString link = dir.filePath(QStringLiteral("port1"));
    const QString linkToLink = dir.filePath(QStringLiteral("by-path-port1"));
    ASSERT_TRUE(QFile::link(terminal, link));
    ASSERT_TRUE(QFile::link(link, linkToLink));
    QFile file(dir.filePath(PortMap::FileName));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const QString name = QString::fromLatin1(GeneratorBankSim::DeviceName);
    file.write(QStringLiteral("1=%1|%4\n2=%2|%4\n3=%3|%4\n").arg(terminal, link, linkToLink, name).toUtf8());
    file.close();

    BuildApplyTable(*apply);
    const PortMap map = PortMap::Load(dir.path());
    discovery = std::make_unique<GeneratorDiscovery>(
        engine, [map] { return std::make_unique<QtSerialPort>(map); }, texts, dialogs, view);
    discovery->ScanForGenerators("3");
    EXPECT_EQ(discovery->GeneratorsFound(), 1);
    EXPECT_TRUE(engine.channels[0].GeneratorPresent);
    for (int ch : {1, 2}) {
        EXPECT_FALSE(engine.channels[std::size_t(ch)].GeneratorPresent) << ch;
        EXPECT_EQ(engine.bank().port(ch), nullptr) << ch;
    }
    EXPECT_EQ(view.devices, QStringList({name, name, "Channel 2: already used by channel 1", name,
                                         "Channel 3: already used by channel 1"}));

    discovery->ScanForGenerators("3");
    EXPECT_EQ(discovery->GeneratorsFound(), 1);
    EXPECT_EQ(engine.bank().port(1), nullptr);
    EXPECT_EQ(engine.bank().port(2), nullptr);

    for (int ch : {0, 1, 2})
        std::ignore = engine.SendGeneratorCommand(ch, GeneratorSetting::Frequency, 100.0 * (ch + 1));
    std::ignore = engine.SendGeneratorCommand(0, GeneratorSetting::Frequency, 7.0);
    EXPECT_EQ(Received(1, 3), QStringList({"bf000000000", "bf000010000", "bf000000700"}));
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

// Frequencies no command can spell in digits, as catalogues, configurations and channel files can hold
// them: each such step reaches its generator as one well-formed 0 Hz and is named once, however often
// the program passes it; numbers too small for a double read as 0, in a frequency and in a dwell.
TEST_F(TickThroughSerial, AFrequencyBeyondDigitsGoesOutAsZeroHertzAndIsNamedOnce) {
    OpenBank({1, 2, 3, 4, 5});
    QList<std::pair<int, int>> named;
    engine.setUnsendableObserver([&](int channel, int step) { named.append({channel, step}); });

    const QString huge = u'1' + QString(309, u'0');                        // a 310-digit catalogue frequency
    const QString tiny = QStringLiteral("0.") + QString(330, u'0') + u'1'; // below the smallest double
    struct Channel {
        QStringList steps;
        double multiplier;
        bool gate;
        const char* repeat;
    };
    const Channel channels[] = {
        {{"528;1", huge + ";1", "700;1"}, 1, false, "0"}, // loops: the step comes round again
        {{"100;1", "1e303;1"}, 9999999, false, "1"},      // fine until multiplied
        {{"728;1"}, 1e308, true, "1"},                    // a multiplier of 1e308, gated
        {{"5;1", "1e307;10"}, 1, false, "1"},             // finite, but not in hundredths
        {{tiny + ";1", "5;" + tiny, "6;1"}, 1, false, "1"},
    };
    for (int ch = 0; ch < 5; ++ch) {
        ChannelState& c = engine.channels[std::size_t(ch)];
        const Channel& setup = channels[ch];
        c.steps.load(setup.steps);
        c.stepCount = int(setup.steps.size());
        c.multiplier = setup.multiplier;
        c.gate4Hz = setup.gate;
        c.waveform = 0;
        c.dutyCycle = 50;
        StartChannel(engine, ch, QString::fromLatin1(setup.repeat));
    }
    for (int t = 1; t <= 40; ++t) {
        engine.Tick();
        Pump();
    }

    const QStringList started = {"bf000000000", "bw0", "bd50"};
    EXPECT_EQ(Received(1, 8), started + QStringList({"bf000052800", "bf000000000", "bf000070000",
                                                     "bf000052800", "bf000000000"}));
    EXPECT_EQ(Received(2, 5), started + QStringList({"bf99999990000", "bf000000000"}));
    EXPECT_EQ(Received(4, 5), started + QStringList({"bf000000500", "bf000000000"}));
    // The tiny frequency is a rest and the tiny dwell lasts one tick, not 68 years: the program ends.
    EXPECT_EQ(Received(5, 6), started + QStringList({"bf000000500", "bf000000600", "bf000000000"}));
    EXPECT_EQ(Received(3, 3), started); // never anything but 0 Hz, so nothing new to send
    EXPECT_EQ(named, (QList<std::pair<int, int>>{{2, 1}, {0, 2}, {1, 2}, {3, 2}}));
    for (int port = 1; port <= 5; ++port)
        EXPECT_EQ(sim.generator(port).rejected, 0) << port;
}

} // namespace
} // namespace halvex::test

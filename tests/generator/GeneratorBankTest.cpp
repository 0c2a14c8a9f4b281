// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/GeneratorBank.h"
#include "generator/FakeSerialPort.h"
#include "generator/GeneratorModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <limits>
#include <string>

namespace halvex {
namespace {

// Runs generator commands through a GeneratorBank and compares the bytes that reach a recording
// fake port. One table of settings and expected texts serves three tests: the plain run, the run
// under another locale, and the check of which frequencies count as sendable. The later tests give
// two channels different models, then use a fixture with a port on channel 4 and an echo to check
// the reset before a write, the echoed text and the failure reports. Ports are handed over to the
// bank, so the tests keep only a raw pointer, which is good for as long as the bank holds the
// port.
struct CommandCase {
    GeneratorSetting setting;
    double value;
    double multiplier;
    const char* text;
};

constexpr auto F = GeneratorSetting::Frequency;
constexpr auto W = GeneratorSetting::Waveform;
constexpr auto D = GeneratorSetting::DutyCycle;

// The command lines a generator takes. Frequencies that no digits can write are the 0 Hz line the bank sends
// in their place.
const CommandCase commandCases[] = {
    {F, 0, 1, "bf000000000"},
    {F, 1000, 1, "bf000100000"},
    {F, 7.83, 1, "bf000000783"},
    {F, 123.456, 1, "bf000012346"},
    {F, 100, 2, "bf000020000"},
    {F, 10000000, 1, "bf1000000000"},
    {F, 5.0 / 100.0, 1, "bf000000005"},  // identification shows the channel number
    {F, 99999999.99, 1, "bf9999999999"}, // many digits, none cut
    // Hundredths that no digits can write go out as 0 Hz, never as "inf", "nan" or a sign.
    {F, std::numeric_limits<double>::infinity(), 1, "bf000000000"},
    {F, -std::numeric_limits<double>::infinity(), 1, "bf000000000"},
    {F, std::numeric_limits<double>::quiet_NaN(), 1, "bf000000000"},
    {F, std::numeric_limits<double>::max(), 1, "bf000000000"}, // a 310-digit catalogue frequency
    {F, 1e303, 9999999, "bf000000000"},
    {F, 728, 1e308, "bf000000000"},
    {F, 1e307, 1, "bf000000000"}, // finite, but not once in hundredths
    {F, -5, 1, "bf000000000"},
    {F, -0.004, 1, "bf000000000"}, // rounds to 0 hundredths, not to "-0"
    {W, 2, 1, "bw2"},
    {W, 0, 1, "bw0"},
    {W, 2, 3, "bw2"}, // not multiplied
    {D, 50, 1, "bd50"},
    {D, 5, 4, "bd5"}, // not multiplied, no leading zero
};

// Each case through the bank, as the channels send them, onto a recording port.
void ExpectCommandTexts() {
    for (const CommandCase& c : commandCases) {
        // A new bank and port for each case keep the recorded writes down to this case's single
        // line.
        GeneratorBank bank;
        auto owned = std::make_unique<FakeSerialPort>();
        // The pointer is taken before the move, since `owned` is empty once the bank has the port.
        FakeSerialPort* port = owned.get();
        bank.setPort(0, std::move(owned), DdsGeneratorModel());
        // The result is set aside because only the bytes are judged here, also for frequencies
        // that go out as the 0 Hz line.
        std::ignore = bank.SendGeneratorCommand(0, c.setting, c.value, c.multiplier);
        // Comparing whole lists demands exactly one write with the line feed inside it. For 7.83
        // Hz that is 783 hundredths, filled up to nine digits: "bf000000783\n".
        EXPECT_EQ(port->writes, QList<QByteArray>{QByteArray(c.text) + '\n'})
            << int(c.setting) << " " << c.value << " x" << c.multiplier;
    }
}

TEST(GeneratorCommand, FormatsEveryCommandWord) {
    ExpectCommandTexts();
}

TEST(GeneratorCommand, OnlyFrequenciesThatDigitsCanWriteAreSendable) {
    const GeneratorModel& dds = DdsGeneratorModel();
    for (const CommandCase& c : commandCases) {
        if (c.setting != F)
            continue;
        // This text alone is ambiguous: it stands for a true 0 Hz as well as for a frequency that
        // could not be written.
        const bool zeroLine = QByteArray(c.text) == "bf000000000";
        const bool sendable = dds.command(F, c.value, c.multiplier).has_value();
        // The rounding tells the two apart. For -0.004 it gives floor(0.001 * 100) = 0, so the
        // command is sendable; for -5 it gives floor(-499.5) = -500, so it is not. Infinity and
        // NaN never compare equal to 0, which also covers 1e307, whose hundredths overflow to
        // infinity.
        EXPECT_EQ(sendable, !zeroLine || std::floor((c.value * c.multiplier + 0.005) * 100.0) == 0.0)
            << c.value << " x" << c.multiplier;
        GeneratorBank bank;
        // No port is set, so channel 0 answers with the default model and must agree with asking
        // that model directly.
        EXPECT_EQ(bank.CanSendFrequency(0, c.value, c.multiplier), sendable) << c.value;
    }
}

TEST(GeneratorCommand, WritesAHugeFiniteFrequencyWholeInDigits) {
    // 1e300 Hz is 1e302 hundredths: the line carries every one of its 303 digits.
    for (const auto& [value, digits] : {std::pair{1e300, 303}, std::pair{1.7e306, 309}}) {
        // A refused command becomes an empty text, which fails the size check below instead of
        // reading an empty optional.
        const QByteArray text = DdsGeneratorModel().command(F, value, 1).value_or(QByteArray());
        // The 2 is for "bf". 1.7e306 Hz is 1.7e308 hundredths, 309 digits and just under the
        // largest double.
        ASSERT_EQ(text.size(), 2 + digits) << value;
        EXPECT_TRUE(text.startsWith("bf1")) << value;
        const QByteArray argument = text.mid(2);
        // An exponent, a decimal point or a sign anywhere in the argument fails here.
        EXPECT_TRUE(std::all_of(argument.begin(), argument.end(), [](char c) {
            return c >= '0' && c <= '9';
        })) << value;
    }
    // A huge multiplier is no reason to refuse by itself: the product is 0, so the model returns
    // the line rather than nullopt.
    EXPECT_EQ(DdsGeneratorModel().command(F, 0, 1e308), QByteArray("bf000000000"));
}

// The names show the rule: text after "Prolific USB-to-Serial" makes no difference, while another
// letter case or a missing hyphen does.
TEST(GeneratorModelTable, RecognisesTheAdapterByItsDeviceName) {
    const struct {
        const char* deviceName;
        bool generator;
    } cases[] = {
        {"Prolific USB-to-Serial Comm Port", true},
        {"Prolific USB-to-Serial Comm Port (COM3)", true},
        {"Prolific USB-to-Serial Comm Port (simulated)", true},
        {"Prolific USB-to-Serial", true},
        {"prolific usb-to-serial comm port", false},
        {"Prolific USB Serial", false},
        {"Some Modem", false},
        {"", false},
    };
    // Addresses are compared, so the lookup has to return the one shared model object and not an
    // equal copy.
    for (const auto& c : cases)
        EXPECT_EQ(FindGeneratorModel(QString::fromLatin1(c.deviceName)) == &DdsGeneratorModel(), c.generator)
            << c.deviceName;
    // The name given for this vendor number is one that the lookup above recognises, so the two
    // functions must change together.
    EXPECT_EQ(AdapterNameForVendor(0x067B), QStringLiteral("Prolific USB-to-Serial Comm Port"));
    EXPECT_EQ(AdapterNameForVendor(0x0403), std::nullopt);
    EXPECT_EQ(DdsGeneratorModel().lineSettings(),
              (LineSettings{19200, 8, LineSettings::Parity::None, LineSettings::StopBits::One}));
    EXPECT_EQ(DdsGeneratorModel().lineEnd(), QByteArray("\n"));
    // Formatting does not apply this ceiling: the table has 10000000 Hz written out in full.
    EXPECT_EQ(DdsGeneratorModel().frequencyCeiling(), 8000000.0);
    EXPECT_EQ(DdsGeneratorModel().driverInstallerPath(),
              "PL2303_Prolific_DriverInstaller_v1_8_0/PL2303_Prolific_DriverInstaller_v1.8.0.exe");
    EXPECT_EQ(GeneratorModels().front(), &DdsGeneratorModel()) << "the program's own model comes first";
}

TEST(GeneratorCommand, TextsDoNotFollowADecimalCommaLocale) {
    // With a null argument setlocale only reports the current locale and changes nothing.
    const char* previous = std::setlocale(LC_ALL, nullptr);
    // The name is copied because a later setlocale call may overwrite the string behind the
    // pointer.
    const std::string saved = previous ? previous : "C";
    // A failed call leaves the locale as it was, so skipping here needs no restore.
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "the de_DE.UTF-8 locale is not installed (locales-all)";
    ExpectCommandTexts();
    // The locale belongs to the whole process and would otherwise carry over into later tests. The
    // checks above are EXPECTs, which do not return early, so this line is reached even when they
    // fail.
    std::setlocale(LC_ALL, saved.c_str());
}

// A second kind of generator, as a new model file would add one.
class OtherModel : public GeneratorModel {
public:
    QString name() const override { return QStringLiteral("other"); }
    bool isAdapter(QStringView deviceName) const override { return deviceName == u"Other"; }
    std::optional<QString> adapterName(quint16) const override { return std::nullopt; }
    LineSettings lineSettings() const override {
        return {9600, 8, LineSettings::Parity::None, LineSettings::StopBits::One};
    }
    // Unlike the other model, this one multiplies whatever the setting is, and it puts the
    // setting's enum number into the text.
    std::optional<QByteArray> command(GeneratorSetting setting, double value,
                                      double multiplier) const override {
        // The limit lies far below what the other model writes, so one request can be sendable on
        // one channel and not on the other. Exactly 1000 still passes.
        if (setting == GeneratorSetting::Frequency && value * multiplier > 1000)
            return std::nullopt;
        return QByteArray("SET ") + QByteArray::number(int(setting)) + ' ' +
               QByteArray::number(value * multiplier);
    }
    QByteArray lineEnd() const override { return "\r\n"; }
    double frequencyCeiling() const override { return 1000; }
    QString driverInstallerPath() const override { return QStringLiteral("other/setup.exe"); }
    QString captionKey() const override { return QStringLiteral("Label30.Other.Caption"); }
};

TEST(GeneratorCommand, EachChannelSpeaksItsOwnGeneratorsCommands) {
    // Declared before the bank so that it outlives it: the bank refers to this very object, as the
    // address check below shows.
    const OtherModel other;
    GeneratorBank bank;
    auto dds = std::make_unique<FakeSerialPort>();
    auto second = std::make_unique<FakeSerialPort>();
    FakeSerialPort* ddsPort = dds.get();
    FakeSerialPort* otherPort = second.get();
    bank.setPort(0, std::move(dds), DdsGeneratorModel());
    bank.setPort(1, std::move(second), other);
    EXPECT_EQ(&bank.model(0), &DdsGeneratorModel());
    EXPECT_EQ(&bank.model(1), &other);
    EXPECT_EQ(&bank.model(2), &DdsGeneratorModel()); // no port yet

    for (int channel : {0, 1}) {
        std::ignore = bank.SendGeneratorCommand(channel, GeneratorSetting::Frequency, 100, 2);
        std::ignore = bank.SendGeneratorCommand(channel, GeneratorSetting::DutyCycle, 50);
    }
    // 100 Hz times 2 is 200 Hz, or 20000 hundredths. The duty cycle stays 50.
    EXPECT_EQ(ddsPort->writes, (QList<QByteArray>{"bf000020000\n", "bd50\n"}));
    EXPECT_EQ(otherPort->writes, (QList<QByteArray>{"SET 0 200\r\n", "SET 2 50\r\n"}));

    // What a model cannot write is judged by that model, and its own 0 Hz goes out instead.
    EXPECT_TRUE(bank.CanSendFrequency(0, 600, 2));
    // 600 * 2 = 1200 is above this model's 1000, though the other model accepts it.
    EXPECT_FALSE(bank.CanSendFrequency(1, 600, 2));
    std::ignore = bank.SendGeneratorCommand(1, GeneratorSetting::Frequency, 600, 2);
    // Index 2 is the third write, after the two from the loop. value() yields an empty array if it
    // is absent, so the check fails without an index out of range.
    EXPECT_EQ(otherPort->writes.value(2), QByteArray("SET 0 0\r\n"));
}

class RecordingEcho : public CommandEcho {
public:
    bool visible = true;
    // 0 and "before" mark an echo that was not called: the bank shows channels counted from 1.
    int channelNumber = 0;
    QString text = QStringLiteral("before");
    bool echoVisible() const override { return visible; }
    void showEcho(int channel, const QString& commandText) override {
        channelNumber = channel;
        text = commandText;
    }
};

class SendCommand : public ::testing::Test {
protected:
    void SetUp() override {
        auto owned = std::make_unique<FakeSerialPort>();
        port = owned.get();
        // Channel 4 is the only one with a port, so the tests can use other numbers for the
        // missing-port case.
        bank.setPort(4, std::move(owned), DdsGeneratorModel());
        bank.setEcho(&echo);
    }
    GeneratorBank bank;
    FakeSerialPort* port = nullptr;
    RecordingEcho echo;
};

TEST_F(SendCommand, WritesTheLineWithOneLineFeedAfterAReset) {
    // -1 stays if the callback never runs, which sets that apart from a write without a reset.
    int resetsBeforeWrite = -1;
    // The count is taken during the write. Read afterwards, it could not tell whether the reset
    // came first.
    port->onWrite = [&](const QByteArray&) { resetsBeforeWrite = port->resets; };
    EXPECT_EQ(bank.SendGeneratorCommand(4, GeneratorSetting::Frequency, 0, 1), SendResult::Sent);
    // Fatal, because the next lines index the first write.
    ASSERT_EQ(port->writes.size(), 1);
    EXPECT_EQ(port->writes[0], QByteArray("bf000000000\n"));
    EXPECT_EQ(port->writes[0].size(), 12);
    EXPECT_EQ(resetsBeforeWrite, 1);
    // The echo gets 5 for channel 4, and its text comes without the line feed.
    EXPECT_EQ(echo.channelNumber, 5);
    EXPECT_EQ(echo.text, "bf000000000");
}

TEST_F(SendCommand, LeavesAHiddenEchoAsItWas) {
    echo.visible = false;
    EXPECT_EQ(bank.SendGeneratorCommand(4, GeneratorSetting::Waveform, 2, 1), SendResult::Sent);
    EXPECT_EQ(port->writes.value(0), QByteArray("bw2\n"));
    EXPECT_EQ(echo.channelNumber, 0);
    EXPECT_EQ(echo.text, "before");
}

TEST_F(SendCommand, StopsAtAFailedWriteOrAMissingPort) {
    port->failWrites = true;
    // A failed write counts on the port and must not reach the echo, which shows only what was
    // sent.
    EXPECT_EQ(bank.SendGeneratorCommand(4, GeneratorSetting::DutyCycle, 50, 1), SendResult::WriteFailed);
    EXPECT_EQ(port->failureCount(), 1);
    EXPECT_EQ(echo.text, "before");

    EXPECT_EQ(bank.SendGeneratorCommand(3, GeneratorSetting::Frequency, 0, 1), SendResult::NoPort);
    EXPECT_EQ(bank.SendGeneratorCommand(127, GeneratorSetting::Frequency, 0, 1), SendResult::NoPort);
    EXPECT_EQ(echo.text, "before");
}

TEST_F(SendCommand, TellsOnceWhenAPortStartsFailing) {
    QStringList told;
    bank.setFailureObserver(
        [&](int channel, const QString& why) { told << QString::number(channel) + ": " + why; });
    port->failWrites = true;
    for (int i = 0; i < 5; ++i)
        std::ignore = bank.SendGeneratorCommand(4, GeneratorSetting::Frequency, 100, 1);
    // Five failures in a row give one report. It carries the channel counted from 0, unlike the
    // echo.
    EXPECT_EQ(told, QStringList{"4: write refused"});
    port->failWrites = false;
    std::ignore = bank.SendGeneratorCommand(4, GeneratorSetting::Frequency, 100, 1);
    port->failWrites = true;
    std::ignore = bank.SendGeneratorCommand(4, GeneratorSetting::Frequency, 100, 1);
    EXPECT_EQ(told.size(), 2); // a new failure after a good write is told again

    // A generator that went and came back starts afresh: its next failure is told.
    bank.setGeneratorGone(4, true);
    bank.setGeneratorGone(4, false);
    // The port has been failing since the last report with no good write between, so a third
    // report can only come from the gone mark being set and cleared.
    std::ignore = bank.SendGeneratorCommand(4, GeneratorSetting::Frequency, 100, 1);
    EXPECT_EQ(told.size(), 3);
}

TEST_F(SendCommand, AWriteToAPulledAdapterIsLeftToTheWatchToTell) {
    QStringList told;
    bank.setFailureObserver([&](int channel, const QString& why) { told << QString::number(channel) + why; });
    port->gone = true;
    // The caller still learns of the failure; only the observer stays silent.
    EXPECT_EQ(bank.SendGeneratorCommand(4, GeneratorSetting::Frequency, 100, 1), SendResult::WriteFailed);
    EXPECT_TRUE(told.isEmpty()) << "the hang-up is the watch's to tell, once";
    bank.setGeneratorGone(4, true);
    port->gone = false;
    // The port now refuses writes in the ordinary way without being gone, so only the bank's own
    // mark on the channel can hold the report back.
    port->failWrites = true;
    std::ignore = bank.SendGeneratorCommand(4, GeneratorSetting::Frequency, 100, 1);
    EXPECT_TRUE(told.isEmpty()) << "nor is a marked channel's failure told again";
}

} // namespace
} // namespace halvex

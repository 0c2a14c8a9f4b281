/*
 * Checks how a command word such as bf, a value and a multiplier become the bytes for a generator,
 * and how the bank delivers them. The first tests call the formatter directly, with one shared
 * table of expected texts that is run again under a decimal-comma locale. The later ones send
 * through a GeneratorBank onto a fake port on channel 4: the port is reset, the line is written
 * with a line feed, and a visible echo is updated only after a successful write. Failures reach an
 * observer once per run of failures.
 */
#include "generator/GeneratorCommand.h"
#include "generator/FakeSerialPort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <limits>
#include <string>

namespace halvex {
namespace {

// The command is named by its word rather than by a setting. The expected text has no line feed,
// since the formatter returns the bare command and the line end appears only in what the port
// receives.
struct CommandCase {
    const char16_t* word;
    double value;
    double multiplier;
    const char* text;
};

const CommandCase commandCases[] = {
    {u"bf", 0, 1, "bf000000000"},
    {u"bf", 1000, 1, "bf000100000"},
    {u"bf", 7.83, 1, "bf000000783"},
    {u"bf", 123.456, 1, "bf000012346"},
    {u"bf", 100, 2, "bf000020000"},
    {u"bf", 10000000, 1, "bf1000000000"},
    {u"bf", 5.0 / 100.0, 1, "bf000000005"},  // identification shows the channel number
    {u"bf", 99999999.99, 1, "bf9999999999"}, // many digits, none cut
    // Hundredths that no digits can write go out as 0 Hz, never as "inf", "nan" or a sign.
    {u"bf", std::numeric_limits<double>::infinity(), 1, "bf000000000"},
    {u"bf", -std::numeric_limits<double>::infinity(), 1, "bf000000000"},
    {u"bf", std::numeric_limits<double>::quiet_NaN(), 1, "bf000000000"},
    {u"bf", std::numeric_limits<double>::max(), 1, "bf000000000"}, // a 310-digit catalogue frequency
    {u"bf", 1e303, 9999999, "bf000000000"},
    {u"bf", 728, 1e308, "bf000000000"},
    {u"bf", 1e307, 1, "bf000000000"}, // finite, but not once in hundredths
    {u"bf", -5, 1, "bf000000000"},
    {u"bf", -0.004, 1, "bf000000000"}, // rounds to 0 hundredths, not to "-0"
    {u"bw", 2, 1, "bw2"},
    {u"bw", 0, 1, "bw0"},
    {u"bw", 2, 3, "bw2"}, // not multiplied
    {u"bd", 50, 1, "bd50"},
    {u"bd", 5, 4, "bd5"}, // not multiplied, no leading zero
};

void ExpectCommandTexts() {
    // Needs no bank or port. A frequency is rounded by adding 0.005 before cutting to hundredths:
    // 7.83 gives floor(783.5) = 783, padded to 000000783. The bw and bd values are written as they
    // are, whatever the multiplier.
    for (const CommandCase& c : commandCases)
        EXPECT_EQ(FormatGeneratorCommand(c.word, c.value, c.multiplier, u""), QByteArray(c.text))
            << QString::fromUtf16(c.word).toStdString() << " " << c.value << " x" << c.multiplier;
}

TEST(GeneratorCommand, FormatsEveryCommandWord) {
    ExpectCommandTexts();
}

TEST(GeneratorCommand, WritesAHugeFiniteFrequencyWholeInDigits) {
    // 1e300 Hz is 1e302 hundredths: the line carries every one of its 303 digits.
    for (const auto& [value, digits] : {std::pair{1e300, 303}, std::pair{1.7e306, 309}}) {
        const QByteArray text = FormatGeneratorCommand(u"bf", value, 1, u"");
        ASSERT_EQ(text.size(), 2 + digits) << value;
        EXPECT_TRUE(text.startsWith("bf1")) << value;
        const QByteArray argument = text.mid(2);
        EXPECT_TRUE(std::all_of(argument.begin(), argument.end(), [](char c) {
            return c >= '0' && c <= '9';
        })) << value;
        // Exact comparison of doubles is fine here because both sides should come from the same
        // rounding, and the values are far too large for the 0.005 to change them.
        EXPECT_EQ(FrequencyHundredths(value, 1), std::floor((value + 0.005) * 100.0));
    }
    // Each of these has no result, as opposed to a result of 0. 1e307 overflows when taken times
    // 100, 1e303 x 9999999 already overflows as a product, and -5 comes to -500 hundredths, which
    // would need a sign.
    EXPECT_FALSE(FrequencyHundredths(1e307, 1));
    EXPECT_FALSE(FrequencyHundredths(1e303, 9999999));
    EXPECT_FALSE(FrequencyHundredths(-5, 1));
    // Zero is a proper frequency: the result is present and holds 0.0.
    EXPECT_EQ(FrequencyHundredths(0, 1e308), 0.0);
}

TEST(GeneratorCommand, TextsDoNotFollowADecimalCommaLocale) {
    const char* previous = std::setlocale(LC_ALL, nullptr);
    // The string is copied because the next setlocale call may reuse the memory behind the
    // pointer.
    const std::string saved = previous ? previous : "C";
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "the de_DE.UTF-8 locale is not installed (locales-all)";
    ExpectCommandTexts();
    // Puts back the process-wide locale for the tests that follow. A wrong text doesn't prevent
    // this, as the table checks don't end the test.
    std::setlocale(LC_ALL, saved.c_str());
}

// Keeps the last command shown. The starting values 0 and "before" serve as proof that showEcho
// was not called.
class RecordingEcho : public CommandEcho {
public:
    bool visible = true;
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
        // Taken before the move, after which the bank owns the port and the test can only observe
        // and steer it through this pointer.
        port = owned.get();
        bank.setPort(4, std::move(owned));
        bank.setEcho(&echo);
    }
    GeneratorBank bank;
    FakeSerialPort* port = nullptr;
    RecordingEcho echo;
};

TEST_F(SendCommand, WritesTheLineWithOneLineFeedAfterAReset) {
    int resetsBeforeWrite = -1;
    // Notes how many resets had happened at the moment of the write, so the check for 1 below
    // covers the order as well as the count.
    port->onWrite = [&](const QByteArray&) { resetsBeforeWrite = port->resets; };
    EXPECT_EQ(bank.SendGeneratorCommand(4, u"bf", 0, 1, u""), SendResult::Sent);
    // Fatal, because indexing an empty list below would be invalid.
    ASSERT_EQ(port->writes.size(), 1);
    EXPECT_EQ(port->writes[0], QByteArray("bf000000000\n"));
    EXPECT_EQ(port->writes[0].size(), 12);
    EXPECT_EQ(resetsBeforeWrite, 1);
    EXPECT_EQ(echo.channelNumber, 5);
    EXPECT_EQ(echo.text, "bf000000000");
}

TEST_F(SendCommand, LeavesAHiddenEchoAsItWas) {
    echo.visible = false;
    EXPECT_EQ(bank.SendGeneratorCommand(4, u"bw", 2, 1, u""), SendResult::Sent);
    EXPECT_EQ(port->writes.value(0), QByteArray("bw2\n"));
    EXPECT_EQ(echo.channelNumber, 0);
    EXPECT_EQ(echo.text, "before");
}

TEST_F(SendCommand, StopsAtAFailedWriteOrAMissingPort) {
    port->failWrites = true;
    EXPECT_EQ(bank.SendGeneratorCommand(4, u"bd", 50, 1, u""), SendResult::WriteFailed);
    // The port counts the refused write itself, apart from the result the caller gets.
    EXPECT_EQ(port->failureCount(), 1);
    EXPECT_EQ(echo.text, "before");

    // Channels 3 and 127 have no port, which is reported as its own result and not as a failed
    // write.
    EXPECT_EQ(bank.SendGeneratorCommand(3, u"bf", 0, 1, u""), SendResult::NoPort);
    EXPECT_EQ(bank.SendGeneratorCommand(127, u"bf", 0, 1, u""), SendResult::NoPort);
    EXPECT_EQ(echo.text, "before");
}

TEST_F(SendCommand, TellsOnceWhenAPortStartsFailing) {
    QStringList told;
    bank.setFailureObserver(
        [&](int channel, const QString& why) { told << QString::number(channel) + ": " + why; });
    port->failWrites = true;
    for (int i = 0; i < 5; ++i)
        bank.SendGeneratorCommand(4, u"bf", 100, 1, u"");
    EXPECT_EQ(told, QStringList{"4: write refused"});
    // One successful write between two failures is what makes the second failure new. Without it
    // the count below would stay at 1.
    port->failWrites = false;
    bank.SendGeneratorCommand(4, u"bf", 100, 1, u"");
    port->failWrites = true;
    bank.SendGeneratorCommand(4, u"bf", 100, 1, u"");
    EXPECT_EQ(told.size(), 2); // a new failure after a good write is told again
}

} // namespace
} // namespace halvex

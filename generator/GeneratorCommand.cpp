/*
 * Turns a command word and a value into one line of text and writes it to a channel's serial port.
 * SendGeneratorCommand finds the port, has FormatGeneratorCommand build the text, adds the line
 * feed, resets the port and then writes. Frequencies pass through FrequencyHundredths, which both
 * the formatter and the sender's warning consult, so they agree on what cannot be written. A
 * failure mark for each channel lets the observer hear of a run of failed writes once.
 */
#include "generator/GeneratorCommand.h"

#include "support/Numbers.h"

#include <QLoggingCategory>

#include <charconv>
#include <cmath>

// Command tracing is off unless QT_LOGGING_RULES="halvex.generator.debug=true" asks for it.
Q_LOGGING_CATEGORY(lcGenerator, "halvex.generator", QtInfoMsg)

namespace halvex {

// 7.83 becomes 7.835, then 783.5, and is floored to 783. A value just below 0, such as -0.003,
// still rounds to 0 and is accepted.
std::optional<double> FrequencyHundredths(double value, double multiplier) {
    // Each step is stored as a double, as the generators' firmware expects hundredths rounded up at .5.
    double v = value * multiplier;
    v = v + 0.005;
    v = v * 100.0;
    v = std::floor(v);
    // Tested after the arithmetic, so an overflow in the multiplication or the x 100 is caught
    // along with NaN.
    if (!std::isfinite(v) || v < 0)
        return std::nullopt;
    return v;
}

// The multiplier applies to "bf" alone; other words write the value as it is. The suffix comes
// last, before the line feed the caller adds.
QByteArray FormatGeneratorCommand(QStringView word, double value, double multiplier, QStringView suffix) {
    QByteArray text = word.toLatin1();
    if (word == u"bf") {
        // The largest double has 309 digits before the point.
        char digits[320];
        char* end = digits;
        if (const std::optional<double> hundredths = FrequencyHundredths(value, multiplier)) {
            const auto written =
                std::to_chars(digits, digits + sizeof digits, *hundredths, std::chars_format::fixed, 0);
            if (written.ec == std::errc())
                end = written.ptr;
        }
        // Nothing was written, either because the frequency has no digits or because the
        // conversion failed. A single 0 is padded below to "bf000000000".
        if (end == digits)
            *end++ = '0';
        const auto length = end - digits;
        // Pads to nine digits: 783 gets six zeros, while ten or more digits go out whole.
        for (auto pad = length; pad < 9; ++pad)
            text.push_back('0');
        text.append(digits, length);
    } else {
        text += NumberText(value).trimmed().toLatin1();
    }
    text += suffix.toLatin1();
    return text;
}

SerialPort* GeneratorBank::port(int channel) const {
    if (channel < 0 || channel >= Channels)
        return nullptr;
    return ports_[std::size_t(channel)].get();
}

void GeneratorBank::setPort(int channel, std::unique_ptr<SerialPort> port) {
    if (channel >= 0 && channel < Channels)
        ports_[std::size_t(channel)] = std::move(port);
}

SendResult GeneratorBank::SendGeneratorCommand(int channel, QStringView word, double value, double multiplier,
                                               QStringView suffix) {
    SerialPort* p = port(channel);
    if (!p)
        return SendResult::NoPort;
    // This only warns; the formatter itself puts 0 in place of the frequency.
    if (word == u"bf" && !FrequencyHundredths(value, multiplier))
        qCWarning(lcGenerator) << "channel" << channel + 1 << "frequency" << value << "times" << multiplier
                               << "cannot be written as digits; sent as 0 Hz";
    QByteArray line = FormatGeneratorCommand(word, value, multiplier, suffix);
    qCDebug(lcGenerator) << "channel" << channel + 1 << "sends" << line;
    line.push_back('\n');
    p->resetBeforeWrite();
    if (!p->write(line)) {
        qCDebug(lcGenerator) << "channel" << channel + 1 << "write failed:" << p->errorText();
        if (!failing_[std::size_t(channel)]) {
            // Marked before the observer is called, so a failing send made from inside it is not
            // told again.
            failing_[std::size_t(channel)] = true;
            qCWarning(lcGenerator) << "channel" << channel + 1 << "port failed:" << p->errorText();
            if (onFailure_)
                onFailure_(channel, p->errorText());
        }
        return SendResult::WriteFailed;
    }
    failing_[std::size_t(channel)] = false;
    if (echo_ && echo_->echoVisible()) {
        // Takes off the line feed, which belongs to the wire and not to the echo.
        line.chop(1);
        echo_->showEcho(channel + 1, QString::fromLatin1(line));
    }
    return SendResult::Sent;
}

} // namespace halvex

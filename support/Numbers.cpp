#include "support/Numbers.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace halvex {

double LeadingNumber(QStringView text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text[i] == u' ' || text[i] == u'\t'))
        ++i;

    // Collect the longest prefix that forms a number; from_chars then reads it without any locale.
    std::string digits;
    if (i < n && (text[i] == u'-' || text[i] == u'+')) {
        if (text[i] == u'-')
            digits.push_back('-');
        ++i;
    }
    bool mantissa = false;
    while (i < n && text[i].isDigit() && text[i].unicode() < 128) {
        digits.push_back(char(text[i].unicode()));
        mantissa = true;
        ++i;
    }
    if (i < n && text[i] == u'.') {
        digits.push_back('.');
        ++i;
        while (i < n && text[i].unicode() >= '0' && text[i].unicode() <= '9') {
            digits.push_back(char(text[i].unicode()));
            mantissa = true;
            ++i;
        }
    }
    if (!mantissa)
        return 0.0;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        qsizetype j = i + 1;
        std::string exponent = "e";
        if (j < n && (text[j] == u'-' || text[j] == u'+'))
            exponent.push_back(char(text[j++].unicode()));
        bool expDigits = false;
        while (j < n && text[j].unicode() >= '0' && text[j].unicode() <= '9') {
            exponent.push_back(char(text[j++].unicode()));
            expDigits = true;
        }
        if (expDigits)
            digits += exponent;
    }

    double value = 0.0;
    const char* first = digits.data();
    const char* last = digits.data() + digits.size();
    const auto [ptr, ec] = std::from_chars(first, last, value);
    if (ec == std::errc::result_out_of_range) {
        // A huge exponent: keep the sign and saturate rather than read 0.
        const bool negative = !digits.empty() && digits.front() == '-';
        const bool tiny = digits.find("e-") != std::string::npos;
        if (tiny)
            return 0.0;
        return negative ? -std::numeric_limits<double>::max() : std::numeric_limits<double>::max();
    }
    if (ec != std::errc())
        return 0.0;
    (void)ptr;
    return value;
}

double RoundHalfEven(double value) {
    if (!std::isfinite(value))
        return value;
    const double lower = std::floor(value);
    const double diff = value - lower;
    if (diff < 0.5)
        return lower;
    if (diff > 0.5)
        return lower + 1.0;
    return std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
}

int RoundToInt32(double value) {
    if (std::isnan(value))
        return 0;
    const double r = RoundHalfEven(value);
    if (r >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (r <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(r);
}

namespace {

QString ShortestText(double value, int significantDigits) {
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-Infinity") : QStringLiteral("Infinity");
    if (value == 0.0)
        return QStringLiteral("0");

    // QString::number never uses the locale, so a decimal comma cannot leak into commands or files.
    QString text = QString::number(value, 'g', significantDigits);
    const qsizetype e = text.indexOf(u'e');
    QString mantissa = e < 0 ? text : text.left(e);
    QString exponent = e < 0 ? QString() : text.mid(e + 1);

    if (mantissa.contains(u'.')) {
        while (mantissa.endsWith(u'0'))
            mantissa.chop(1);
        if (mantissa.endsWith(u'.'))
            mantissa.chop(1);
    }
    if (mantissa.startsWith(QStringLiteral("0.")))
        mantissa.remove(0, 1);
    else if (mantissa.startsWith(QStringLiteral("-0.")))
        mantissa.remove(1, 1);

    if (exponent.isEmpty())
        return mantissa;
    // Exponent form as "1E+20" / "1E-20", two digits at least.
    const QChar sign = exponent.startsWith(u'-') ? u'-' : u'+';
    if (exponent.startsWith(u'-') || exponent.startsWith(u'+'))
        exponent.remove(0, 1);
    while (exponent.size() > 2 && exponent.startsWith(u'0'))
        exponent.remove(0, 1);
    return mantissa + u'E' + sign + exponent;
}

} // namespace

QString NumberText(double value) {
    return ShortestText(value, 15);
}

QString NumberText(float value) {
    return ShortestText(double(value), 7);
}

} // namespace halvex

// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/Numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace halvex {

namespace {

// The decimal exponent of a number's first significant digit (0 for 1 to 9.99…, 2 for 100, -3 for .001),
// worked out from its text: the digits before the point, the zeros after it and the exponent. Saturates
// far beyond any double, so even an exponent of a hundred digits keeps its sign.
struct DecimalMagnitude {
    long long beforePoint = 0; // significant digits before the point
    long long zerosAfter = 0;  // zeros after the point before the first significant digit
    bool significant = false;  // a digit other than 0 was seen
    long long exponent = 0;

    long long value() const {
        const long long digits = beforePoint > 0 ? beforePoint - 1 : -(zerosAfter + 1);
        return digits + exponent;
    }
};

constexpr long long kExponentCap = 1'000'000'000LL;

} // namespace

double LeadingNumber(QStringView text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    // Blanks are spaces: a tab or any other white space ends the text before a number.
    while (i < n && text[i] == u' ')
        ++i;

    // Collect the longest prefix that forms a number; from_chars then reads it without any locale.
    const auto isDigit = [&](qsizetype k) { return text[k].unicode() >= '0' && text[k].unicode() <= '9'; };
    std::string digits;
    DecimalMagnitude magnitude;
    bool negative = false;
    if (i < n && (text[i] == u'-' || text[i] == u'+')) {
        if (text[i] == u'-') {
            digits.push_back('-');
            negative = true;
        }
        ++i;
    }
    bool mantissa = false;
    while (i < n && isDigit(i)) {
        const char d = char(text[i].unicode());
        digits.push_back(d);
        magnitude.significant = magnitude.significant || d != '0';
        if (magnitude.significant)
            ++magnitude.beforePoint;
        mantissa = true;
        ++i;
    }
    if (i < n && text[i] == u'.') {
        digits.push_back('.');
        ++i;
        while (i < n && isDigit(i)) {
            const char d = char(text[i].unicode());
            digits.push_back(d);
            if (!magnitude.significant) {
                if (d == '0')
                    ++magnitude.zerosAfter;
                else
                    magnitude.significant = true;
            }
            mantissa = true;
            ++i;
        }
    }
    if (!mantissa)
        return 0.0;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        qsizetype j = i + 1;
        std::string exponent = "e";
        bool negativeExponent = false;
        if (j < n && (text[j] == u'-' || text[j] == u'+')) {
            negativeExponent = text[j] == u'-';
            exponent.push_back(char(text[j++].unicode()));
        }
        bool expDigits = false;
        long long e = 0;
        while (j < n && isDigit(j)) {
            e = std::min(kExponentCap, e * 10 + (text[j].unicode() - '0'));
            exponent.push_back(char(text[j++].unicode()));
            expDigits = true;
        }
        if (expDigits) {
            digits += exponent;
            magnitude.exponent = negativeExponent ? -e : e;
        }
    }
    if (!magnitude.significant)
        return 0.0;

    double value = 0.0;
    const char* first = digits.data();
    const char* last = digits.data() + digits.size();
    const auto [ptr, ec] = std::from_chars(first, last, value);
    if (ec == std::errc::result_out_of_range) {
        // Too small for a double reads as 0; too large keeps its sign and saturates.
        if (magnitude.value() < 0)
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

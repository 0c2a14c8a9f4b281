// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/Numbers.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

namespace halvex {
namespace {

// Compares conversions between text and numbers with tables of exact expected results. Texts go
// through LeadingNumber and come back as doubles, doubles go through the two rounding functions,
// and doubles and floats go through NumberText to become text again. Values are compared with
// plain equality, so a result that is off by its last bit fails. The tests share nothing but the C
// locale of the process, which the last one changes and puts back.
struct LeadingCase {
    const char* text;
    double value;
};

TEST(LeadingNumber, ReadsTheLeadingNumberOfAText) {
    // A text without a number at its start reads as 0, just like "0" itself. An exponent counts
    // only when digits follow it: "1e" stops at 1, while "1e+2x" takes the exponent, leaves the x
    // and gives 100.
    const LeadingCase cases[] = {
        {"abc", 0},     {" 12.5abc", 12.5},
        {"1e3", 1000},  {".5", 0.5},
        {"-3", -3},     {"", 0},
        {"   ", 0},     {"180", 180},
        {"7.83", 7.83}, {"1e", 1},
        {"1e+2x", 100}, {"2.5e-1", 0.25},
        {"+4", 4},      {"-.5", -0.5},
        {"12,5", 12},   {"90s", 90},
        {"=", 0},       {"- 3", 0},
        {"1.2.3", 1.2}, {"1e999", std::numeric_limits<double>::max()},
        {"1e-999", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LeadingNumber(QString::fromLatin1(c.text)), c.value) << '"' << c.text << '"';
}

TEST(LeadingNumber, SkipsSpacesOnlyBeforeTheNumber) {
    // Only the space character is skipped. A tab, a line end or a no-break space (0xA0) in front
    // gives 0, even behind a space as in " \t5", while behind the number a tab does no harm.
    const std::pair<QString, double> cases[] = {
        {QStringLiteral("  5"), 5},  {QStringLiteral("\t5"), 0},
        {QStringLiteral(" \t5"), 0}, {QStringLiteral("\n5"), 0},
        {QStringLiteral("\r5"), 0},  {QString(QChar(0xA0)) + QStringLiteral("60"), 0},
        {QStringLiteral("5\t"), 5},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(LeadingNumber(text), value) << text.toStdString();
}

// A number outside what a double holds: too small reads as 0, too large as the largest double of its
// sign, whichever way the text spells its size.
TEST(LeadingNumber, ReadsNumbersBeyondADoubleByTheirDecimalSize) {
    // With 330 zeros after the point, a following 1 is worth 1e-331, far below the smallest double
    // above zero, about 4.9e-324. The 400 digits are 1e399, far above the largest, about 1.8e308.
    const QString zeros330(330, u'0');
    const QString digits400 = u'1' + QString(399, u'0');
    const double max = std::numeric_limits<double>::max();
    // Digits and exponent count together: 1e399 with e-50 is 1e349 and still too large, while
    // 1e-331 with e340 is 1e9. At the lower edge, 2e-324 is less than half the smallest double and
    // rounds to 0.
    const std::pair<QString, double> cases[] = {
        // too small, written with zeros after the point
        {QStringLiteral("0.") + zeros330 + u'1', 0},
        {u'.' + zeros330 + QStringLiteral("1;2"), 0},
        {QStringLiteral("-0.") + zeros330 + u'1', 0},
        {QStringLiteral("0.") + zeros330 + QStringLiteral("123e5"), 0},
        // too small, written with an exponent
        {QStringLiteral("1e-400"), 0},
        {QStringLiteral("-7.5e-999"), 0},
        {QStringLiteral("123e-330"), 0},
        {QStringLiteral("1e-99999999999999999999"), 0},
        {QStringLiteral("1e-324"), 0},
        {QStringLiteral("2e-324"), 0},
        // a huge mantissa with a small exponent is still huge, zeros after the point and a big exponent
        // bring a tiny mantissa back into range
        {digits400 + QStringLiteral("e-50"), max},
        {QStringLiteral("0.") + zeros330 + QStringLiteral("1e340"), 1e9},
        // too large either way
        {digits400, max},
        {u'-' + digits400, -max},
        {QStringLiteral("1e309"), max},
        {QStringLiteral("-1e309"), -max},
        {QStringLiteral("1e99999999999999999999"), max},
        {QStringLiteral("1.7976931348623159e308"), max},
        // the edges a double still holds
        {QStringLiteral("1e308"), 1e308},
        {QStringLiteral("1.7976931348623157e308"), max},
        {QStringLiteral("1e-308"), 1e-308},
        {QStringLiteral("2.2250738585072014e-308"), std::numeric_limits<double>::min()},
        {QStringLiteral("4.9e-324"), std::numeric_limits<double>::denorm_min()},
        {QStringLiteral("1e-320"), 1e-320},
        // zero however long
        {QStringLiteral("0.") + zeros330 + QStringLiteral("0e-999"), 0},
        {QStringLiteral("0e999"), 0},
    };
    for (const auto& [text, value] : cases) {
        const double read = LeadingNumber(text);
        // 0 and -0 compare equal, so the sign of a negative number that became too small is left
        // open.
        EXPECT_EQ(read, value) << text.left(40).toStdString() << "… (" << text.size() << " characters)";
    }
}

// 1.5 and 2.5 both give 2, where rounding halves away from zero would give 2 and 3.
TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour) {
    const std::pair<double, double> cases[] = {
        {2.5, 2}, {3.5, 4}, {-2.5, -2}, {0.5, 0}, {1.5, 2}, {2.4, 2}, {2.6, 3}, {-3.5, -4}, {180, 180},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(RoundHalfEven(in), out) << in;
    // Converting a double outside the range of int, or a NaN, straight to int is undefined in C++.
    // These results are therefore fixed: the nearer limit for a large value, 0 for NaN.
    EXPECT_EQ(RoundToInt32(1e12), std::numeric_limits<int>::max());
    EXPECT_EQ(RoundToInt32(-1e12), std::numeric_limits<int>::min());
    EXPECT_EQ(RoundToInt32(std::nan("")), 0);
}

TEST(NumberText, WritesTheShortestDecimalForm) {
    // Doubles are written with at most 15 significant digits, which turns 0.1 + 0.2, stored as
    // 0.30000000000000004, into ".3". The zero before the point is dropped, but a plain 0 stays
    // "0".
    const std::pair<double, const char*> doubles[] = {
        {0.5, ".5"},
        {-0.5, "-.5"},
        {0.1 + 0.2, ".3"},
        {1.0, "1"},
        {0, "0"},
        {728, "728"},
        {123.456, "123.456"},
        {-3, "-3"},
        {7.83, "7.83"},
        {1e20, "1E+20"},
        {0.125, ".125"},
        {1234567.5, "1234567.5"},
        {20.0855369232, "20.0855369232"},
        {1.0 / 3.0, ".333333333333333"},
    };
    for (const auto& [value, text] : doubles)
        EXPECT_EQ(NumberText(value), QString::fromLatin1(text)) << value;

    // Floats stop at 7 digits. Widened to a double, 0.118f is not quite 0.118, and 15 digits would
    // show the difference.
    EXPECT_EQ(NumberText(0.118f), ".118");
    EXPECT_EQ(NumberText(1.0f / 3.0f), ".3333333");
    EXPECT_EQ(NumberText(0.125f), ".125");
}

TEST(Numbers, IgnoreADecimalCommaLocale) {
    const char* previous = std::setlocale(LC_ALL, nullptr);
    // The name is copied before the locale changes, because a later setlocale call may overwrite
    // the text it returned.
    const std::string saved = previous ? previous : "C";
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8") && !std::setlocale(LC_ALL, "fr_FR.UTF-8"))
        GTEST_SKIP() << "no decimal-comma locale on this machine";
    // Under these locales the C library's own functions would read "12.5" as 12 and write 12,5. A
    // failed EXPECT lets the test go on, so the old locale is restored for later tests either way.
    EXPECT_EQ(LeadingNumber(u"12.5"), 12.5);
    EXPECT_EQ(NumberText(12.5), "12.5");
    std::setlocale(LC_ALL, saved.c_str());
}

} // namespace
} // namespace halvex

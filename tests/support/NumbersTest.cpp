#include "support/Numbers.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

namespace halvex {
namespace {

struct LeadingCase {
    const char* text;
    double value;
};

TEST(LeadingNumber, ReadsTheLeadingNumberOfAText) {
    const LeadingCase cases[] = {
        {"abc", 0},     {" 12.5abc", 12.5}, {"1e3", 1000},
        {".5", 0.5},    {"-3", -3},         {"", 0},
        {"   ", 0},     {"180", 180},       {"7.83", 7.83},
        {"1e", 1},      {"1e+2x", 100},     {"2.5e-1", 0.25},
        {"+4", 4},      {"-.5", -0.5},      {"12,5", 12},
        {"90s", 90},    {"=", 0},           {"- 3", 0},
        {"1.2.3", 1.2}, {"\t7", 7},         {"1e999", std::numeric_limits<double>::max()},
        {"1e-999", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LeadingNumber(QString::fromLatin1(c.text)), c.value) << '"' << c.text << '"';
}

TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour) {
    const std::pair<double, double> cases[] = {
        {2.5, 2}, {3.5, 4}, {-2.5, -2}, {0.5, 0}, {1.5, 2}, {2.4, 2}, {2.6, 3}, {-3.5, -4}, {180, 180},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(RoundHalfEven(in), out) << in;
    EXPECT_EQ(RoundToInt32(1e12), std::numeric_limits<int>::max());
    EXPECT_EQ(RoundToInt32(-1e12), std::numeric_limits<int>::min());
    EXPECT_EQ(RoundToInt32(std::nan("")), 0);
}

TEST(NumberText, WritesTheShortestDecimalForm) {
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

    EXPECT_EQ(NumberText(0.118f), ".118");
    EXPECT_EQ(NumberText(1.0f / 3.0f), ".3333333");
    EXPECT_EQ(NumberText(0.125f), ".125");
}

TEST(Numbers, IgnoreADecimalCommaLocale) {
    const char* previous = std::setlocale(LC_ALL, nullptr);
    const std::string saved = previous ? previous : "C";
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8") && !std::setlocale(LC_ALL, "fr_FR.UTF-8"))
        GTEST_SKIP() << "no decimal-comma locale on this machine";
    EXPECT_EQ(LeadingNumber(u"12.5"), 12.5);
    EXPECT_EQ(NumberText(12.5), "12.5");
    std::setlocale(LC_ALL, saved.c_str());
}

} // namespace
} // namespace halvex

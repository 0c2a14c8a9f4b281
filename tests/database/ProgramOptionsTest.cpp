// SPDX-License-Identifier: GPL-3.0-or-later
#include "DatabaseTestSupport.h"

#include "database/OptionPresets.h"
#include "database/ProgramAssembly.h"
#include "database/ProgramOptions.h"

#include <QLocale>

namespace halvex::test {
namespace {

// Checks the rules for the option fields of a program: clamping a typed number, filling in
// fallbacks and applying presets. The fields hold text and are known by control names, which the
// code maps to bounds, to changed-field reports and to preset settings. Clamping and fallbacks
// differ: a multiplier of 0.5 is raised to 1 by ClampField but left alone by ApplyOptionDefaults.
// The last test carries a preset on through AssembleProgram to the finished steps.
struct ClampCase {
    const char* control;
    const char* text;
    const char* result;
};

const ClampCase kClampCases[] = {
    {"Text14", "abc", "1"},
    {"Text14", "0.5", "1"},
    {"Text14", "2.50", "2.5"},
    {"Text11", "150", "99"},
    {"Text11", "0", "1"},
    {"Text11", "99", "99"},
    {"Text4", "-3", "0"},
    {"Text4", "0", "0"},
    {"Text4", "", "0"},
    {"Text2", "99999999", "9999999"},
    {"Text3", "1.0", "1"},
    {"Text3", "  42 times", "42"},
    // The bounds are compared in single precision: within a float's step of a bound counts as on it.
    {"Text2", "9999999.4", "9999999.4"},
    {"Text2", "1.00000001", "1"},
    {"Text14", "1e3", "1000"},
};

// Names the control and the typed text when GoogleTest reports a failing case.
void PrintTo(const ClampCase& c, std::ostream* os) {
    *os << c.control << " \"" << c.text << "\"";
}

class ClampFieldCases : public ::testing::TestWithParam<ClampCase> {};

TEST_P(ClampFieldCases, BringsTheFieldIntoItsBoundsInShortestForm) {
    const ClampCase& c = GetParam();
    const std::optional<FieldBounds> bounds = ClampBoundsOf(QString::fromLatin1(c.control));
    // The bounds are optional and are dereferenced below, so a control without any must end the
    // test here.
    ASSERT_TRUE(bounds) << c.control;
    // Typed numbers read the same whatever the user's locale.
    const QLocale before;
    // German writes a decimal comma and groups digits with the point, so reading 2.50 by the
    // default locale would not give 2.5.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(ClampField(QString::fromLatin1(c.text), bounds->min, bounds->max), QLatin1StringView(c.result))
        << c.control << " " << c.text;
    // The default locale is shared by the whole process. The check before this line is an EXPECT,
    // which doesn't leave the function, so the old locale comes back even when a case fails.
    QLocale::setDefault(before);
}

INSTANTIATE_TEST_SUITE_P(Options, ClampFieldCases, ::testing::ValuesIn(kClampCases));

TEST(ApplyOptionDefaults, GivesFieldsWithoutAPositiveNumberTheirFallbackThenLetsEventsRun) {
    struct Case {
        QString Text2, Text3, Text4, Text11, Text14;
        QString after2, after3, after4, after11, after14;
        // The changed controls in field order. A field counts as changed only if its text is
        // replaced: a Text4 of 0 equals its fallback and isn't listed, while -3 becomes 0 and is.
        QStringList changed;
    };
    const Case cases[] = {
        {"", "", "", "", "", "1", "4", "0", "50", "1", {"Text2", "Text3", "Text4", "Text11", "Text14"}},
        {"2", "3", "5", "40", "0.5", "2", "3", "5", "40", "0.5", {}},
        {"-1", "0", "0", "x", "-2", "1", "4", "0", "50", "1", {"Text2", "Text3", "Text11", "Text14"}},
        {"abc", "1", "-3", "50", "7", "1", "1", "0", "50", "7", {"Text2", "Text4"}},
    };
    for (const Case& c : cases) {
        ProgramOptions options;
        options.repeatEachFrequency = c.Text2;
        options.repeatEachSet = c.Text3;
        options.repeatProgram = c.Text4;
        options.dutyCycle = c.Text11;
        options.multiplier = c.Text14;
        int pumped = 0;
        // A tick running inside the pump already sees the fallbacks.
        const QStringList changed = ApplyOptionDefaults(options, [&] {
            ++pumped;
            EXPECT_EQ(options.repeatEachSet, c.after3);
            EXPECT_EQ(options.multiplier, c.after14);
        });
        // The callback runs once in each case, even where no field needed a fallback.
        EXPECT_EQ(pumped, 1);
        EXPECT_EQ(changed, c.changed);
        EXPECT_EQ(options.repeatEachFrequency, c.after2);
        EXPECT_EQ(options.repeatEachSet, c.after3);
        EXPECT_EQ(options.repeatProgram, c.after4);
        EXPECT_EQ(options.dutyCycle, c.after11);
        EXPECT_EQ(options.multiplier, c.after14);
    }
}

TEST(Presets, SetEveryControlInTheirOrder) {
    using A = PresetSetting::Action;
    // Builds the full list for one preset; only the values that differ between presets are
    // parameters. The list comparison is ordered, so the same settings in another order fail.
    const auto expected = [](int gate, int skip, const char* every, const char* set, const char* program,
                             int apply) {
        return QList<PresetSetting>{
            {"Check6", A::SetChecked, {}, gate}, {"Check13", A::SetChecked, {}, skip},
            {"Option1", A::Select, {}, 0},       {"Option2", A::Clear, {}, 0},
            {"Option3", A::Clear, {}, 0},        {"Text2", A::SetText, every, 0},
            {"Text3", A::SetText, set, 0},       {"Text4", A::SetText, program, 0},
            {"Text11", A::SetText, "50", 0},     {"Combo2", A::SelectIndex, {}, apply},
            {"Text14", A::SetText, "1", 0},
        };
    };
    EXPECT_EQ(PresetSettings(Preset::Contact), expected(0, 0, "1", "1", "1", 1));
    EXPECT_EQ(PresetSettings(Preset::Plasma), expected(1, 0, "1", "1", "1", 0));
    EXPECT_EQ(PresetSettings(Preset::Remote), expected(0, 1, "2", "4", "0", 1));
    EXPECT_EQ(PresetButton(Preset::Contact), QStringLiteral("Command9"));
    EXPECT_EQ(PresetButton(Preset::Plasma), QStringLiteral("Command6"));
    EXPECT_EQ(PresetButton(Preset::Remote), QStringLiteral("Command15"));

    // These four fields start away from their defaults so that the comparison shows the preset
    // resetting them, not merely leaving them alone.
    ProgramOptions options;
    options.waveform = Waveform::Triangle;
    options.gate4Hz = true;
    options.dutyCycle = QStringLiteral("20");
    options.multiplier = QStringLiteral("3");
    ApplyPreset(options, Preset::Remote);
    // Starts from default options and names only what Remote sets differently. The waveform, gate,
    // duty cycle and multiplier must therefore be back at their defaults.
    ProgramOptions remote;
    remote.skipDuplicates = true;
    remote.repeatEachFrequency = QStringLiteral("2");
    remote.repeatEachSet = QStringLiteral("4");
    remote.repeatProgram = QStringLiteral("0");
    remote.applyPattern = 1;
    EXPECT_EQ(options, remote);
}

TEST(Presets, RemoteWithTwoSetsPlaysEachFrequencyTwiceAndEachSetFourTimesInOnePass) {
    FrequencyDatabase db;
    AppendSet(db, MakeSet(QStringLiteral("A"), QStringLiteral("CAFL"), QStringLiteral("100,200"),
                          QStringLiteral("60")));
    AppendSet(
        db, MakeSet(QStringLiteral("B"), QStringLiteral("KHZ"), QStringLiteral("300"), QStringLiteral("30")));
    ProgramSelection selection;
    PickSet(selection, db, 1);
    PickSet(selection, db, 2);
    ProgramOptions options;
    ApplyPreset(options, Preset::Remote);
    // The first set runs 4 times 240 s and the second 4 times 60 s: 1,200 s, or 20 minutes.
    const ProgramTotal total = AssembleProgram(selection, db, options, EnglishTable());

    QStringList expected;
    for (int s = 0; s < 4; ++s)
        expected << "100;60"
                 << "100;60"
                 << "200;60"
                 << "200;60";
    for (int s = 0; s < 4; ++s)
        expected << "300;30"
                 << "300;30";
    EXPECT_EQ(selection.steps, expected);
    // Assembly expands a program repeat of 0 into a single pass and leaves the option itself at 0.
    EXPECT_EQ(options.repeatProgram, QStringLiteral("0")) << "the channel repeats it continuously";
    EXPECT_EQ(total.Label18, QStringLiteral("Total Run Time 20 minutes"));
}

} // namespace
} // namespace halvex::test

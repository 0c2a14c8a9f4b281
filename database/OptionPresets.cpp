// SPDX-License-Identifier: GPL-3.0-or-later
#include "database/OptionPresets.h"

namespace halvex {

// Turns a preset into an ordered list of control settings and replays such a list onto a
// ProgramOptions record. PresetSettings builds the list as plain data, ApplyPresetSetting
// interprets one entry, and ApplyPreset chains the two. Control names are the link between them:
// an entry whose name matches no option changes nothing and reports nothing, so a name must be
// kept the same on both sides.
QString PresetButton(Preset preset) {
    switch (preset) {
    case Preset::Contact:
        return QStringLiteral("Command9");
    case Preset::Plasma:
        return QStringLiteral("Command6");
    case Preset::Remote:
        return QStringLiteral("Command15");
    }
    return {};
}

QList<PresetSetting> PresetSettings(Preset preset) {
    struct Values {
        bool gate;
        bool skipDuplicates;
        const char* everyFrequency;
        const char* eachSet;
        const char* program;
        int apply;
    };
    // Remote plays each frequency twice and each set four times, over and over until stopped; the other
    // two play the program once.
    static const Values contact = {false, false, "1", "1", "1", 1};
    static const Values plasma = {true, false, "1", "1", "1", 0};
    static const Values remote = {false, true, "2", "4", "0", 1};
    // Whatever is neither Contact nor Plasma gets the remote values, so a new enumerator needs its
    // own branch here.
    const Values& v = preset == Preset::Contact ? contact : preset == Preset::Plasma ? plasma : remote;

    using A = PresetSetting::Action;
    const auto text = [](const char* control, const char* value) {
        return PresetSetting{QLatin1StringView(control), A::SetText, QLatin1StringView(value), 0};
    };
    return {
        {QStringLiteral("Check6"), A::SetChecked, {}, v.gate ? 1 : 0},
        {QStringLiteral("Check13"), A::SetChecked, {}, v.skipDuplicates ? 1 : 0},
        {QStringLiteral("Option1"), A::Select, {}, 0},
        {QStringLiteral("Option2"), A::Clear, {}, 0},
        {QStringLiteral("Option3"), A::Clear, {}, 0},
        text("Text2", v.everyFrequency),
        text("Text3", v.eachSet),
        text("Text4", v.program),
        text("Text11", "50"),
        {QStringLiteral("Combo2"), A::SelectIndex, {}, v.apply},
        text("Text14", "1"),
    };
}

void ApplyPresetSetting(ProgramOptions& options, const PresetSetting& setting) {
    const auto is = [&](const char* name) {
        return setting.control.compare(QLatin1StringView(name), Qt::CaseInsensitive) == 0;
    };
    using A = PresetSetting::Action;
    switch (setting.action) {
    case A::SetChecked:
        // Exactly 1 switches the option on; every other number switches it off.
        if (is("Check6"))
            options.gate4Hz = setting.number == 1;
        else if (is("Check13"))
            options.skipDuplicates = setting.number == 1;
        break;
    case A::Select:
        if (is("Option1"))
            options.waveform = Waveform::Square;
        else if (is("Option2"))
            options.waveform = Waveform::Sine;
        else if (is("Option3"))
            options.waveform = Waveform::Triangle;
        break;
    case A::Clear:
        // An exclusive group has one selected button; clearing one does not choose another.
        break;
    case A::SetText:
        // The pointer leads into the options record itself, so the assignment changes it directly.
        // The text is stored as given, without a range check.
        if (QString* field = options.field(setting.control))
            *field = setting.text;
        break;
    case A::SelectIndex:
        if (is("Combo2"))
            options.applyPattern = setting.number;
        break;
    }
}

// The list covers all the record's fields, so no earlier choice survives. Remote, for example,
// leaves repeats of "2", "4" and "0", duty "50", multiplier "1", pattern 1 and a square wave.
void ApplyPreset(ProgramOptions& options, Preset preset) {
    for (const PresetSetting& setting : PresetSettings(preset))
        ApplyPresetSetting(options, setting);
}

} // namespace halvex

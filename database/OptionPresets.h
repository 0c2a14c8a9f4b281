// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "database/ProgramOptions.h"

#include <QList>
#include <QString>

namespace halvex {

// The "Optimize for" buttons.
enum class Preset {
    Contact, // Command9
    Plasma,  // Command6
    Remote,  // Command15
};

// The button of a preset ("Command9", "Command6", "Command15").
QString PresetButton(Preset preset);

// One control a preset sets. The window applies the settings in list order, each as the operator would
// set the control, so the repeat fields re-assemble the program as they change.
struct PresetSetting {
    enum class Action {
        SetChecked,  // a check box: on when `number` is 1
        Select,      // an option button is selected
        Clear,       // an option button is cleared
        SetText,     // a text field takes `text`
        SelectIndex, // the drop-down selects entry `number`
    };
    QString control;
    Action action = Action::SetText;
    QString text;
    int number = 0;

    friend bool operator==(const PresetSetting&, const PresetSetting&) = default;
};

// Every control of a preset in the order it is set: Check6, Check13, Option1, Option2, Option3, Text2,
// Text3, Text4, Text11, Combo2, Text14.
QList<PresetSetting> PresetSettings(Preset preset);

// One setting applied to the options record; a control the record does not hold changes nothing.
void ApplyPresetSetting(ProgramOptions& options, const PresetSetting& setting);
// The whole preset applied to the options record.
void ApplyPreset(ProgramOptions& options, Preset preset);

} // namespace halvex

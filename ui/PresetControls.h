#pragma once

#include "database/OptionPresets.h"

class QWidget;

namespace halvex {

// Sets one control of a preset inside `root` as the operator would set it, so the control reacts as to
// the operator's change (a repeat field re-assembles the program). A control `root` does not hold is left
// out.
void ApplyPresetSettingTo(QWidget* root, const PresetSetting& setting);

} // namespace halvex

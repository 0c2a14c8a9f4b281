// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "database/OptionPresets.h"

namespace halvex {

class SettingControls;

// Sets one control of a preset as the operator would set it, so the control reacts as to the operator's
// change (a repeat field re-assembles the program). A key no control answers to is left out.
void ApplyPresetSettingTo(const SettingControls& controls, const PresetSetting& setting);

} // namespace halvex

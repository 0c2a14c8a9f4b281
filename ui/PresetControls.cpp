// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/PresetControls.h"

#include "ui/SettingControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

namespace halvex {

namespace {

// The check box or option button of a key, or nullptr.
QAbstractButton* ButtonOf(const SettingControls& controls, QStringView key) {
    if (auto* box = controls.get<QCheckBox>(key))
        return box;
    return controls.get<QRadioButton>(key);
}

} // namespace

void ApplyPresetSettingTo(const SettingControls& controls, const PresetSetting& setting) {
    switch (setting.action) {
    case PresetSetting::Action::SetChecked:
        if (auto* box = ButtonOf(controls, setting.control))
            box->setChecked(setting.number == 1);
        break;
    case PresetSetting::Action::Select:
        if (auto* option = ButtonOf(controls, setting.control))
            option->setChecked(true);
        break;
    case PresetSetting::Action::Clear:
        // An exclusive option button cannot be cleared by itself; selecting its sibling has cleared it.
        if (auto* option = ButtonOf(controls, setting.control))
            option->setChecked(false);
        break;
    case PresetSetting::Action::SetText:
        if (auto* field = controls.get<QLineEdit>(setting.control))
            field->setText(setting.text);
        break;
    case PresetSetting::Action::SelectIndex:
        if (auto* list = controls.get<QComboBox>(setting.control);
            list && setting.number >= 0 && setting.number < list->count())
            list->setCurrentIndex(setting.number);
        break;
    }
}

} // namespace halvex

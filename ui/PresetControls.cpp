#include "ui/PresetControls.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QWidget>

namespace halvex {

void ApplyPresetSettingTo(QWidget* root, const PresetSetting& setting) {
    QWidget* w = root->findChild<QWidget*>(setting.control);
    if (!w)
        return;
    switch (setting.action) {
    case PresetSetting::Action::SetChecked:
        if (auto* box = qobject_cast<QAbstractButton*>(w))
            box->setChecked(setting.number == 1);
        break;
    case PresetSetting::Action::Select:
        if (auto* option = qobject_cast<QAbstractButton*>(w))
            option->setChecked(true);
        break;
    case PresetSetting::Action::Clear:
        // An exclusive option button cannot be cleared by itself; selecting its sibling has cleared it.
        if (auto* option = qobject_cast<QAbstractButton*>(w))
            option->setChecked(false);
        break;
    case PresetSetting::Action::SetText:
        if (auto* field = qobject_cast<QLineEdit*>(w))
            field->setText(setting.text);
        break;
    case PresetSetting::Action::SelectIndex:
        if (auto* list = qobject_cast<QComboBox*>(w);
            list && setting.number >= 0 && setting.number < list->count())
            list->setCurrentIndex(setting.number);
        break;
    }
}

} // namespace halvex

// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/SettingControls.h"

#include "persistence/ChannelFiles.h"
#include "persistence/ConfigurationFile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

#include <optional>

namespace halvex {

namespace {

// The control named `key` under `window`, as the type a record of `kind` is kept in; nothing when there
// is none of that type.
std::optional<SettingControls::Control> ControlOf(const QWidget& window, const QString& key,
                                                  RecordKind kind) {
    const auto as = [&]<class W>() -> std::optional<SettingControls::Control> {
        if (W* w = window.findChild<W*>(key))
            return SettingControls::Control(w);
        return std::nullopt;
    };
    switch (kind) {
    case RecordKind::Text:
        return as.template operator()<QLineEdit>();
    case RecordKind::Notes:
        return as.template operator()<QPlainTextEdit>();
    case RecordKind::CheckState:
        return as.template operator()<QCheckBox>();
    case RecordKind::Index:
        return as.template operator()<QComboBox>();
    case RecordKind::Button:
    case RecordKind::ClearableButton:
        return as.template operator()<QRadioButton>();
    case RecordKind::Lines: // the program lists are the selection's, not a control's
        break;
    }
    return std::nullopt;
}

} // namespace

SettingControls::SettingControls(const QWidget& window) {
    const auto addTable = [&](const auto& table) {
        for (const auto& row : table)
            if (!find(row.key))
                if (const std::optional<Control> control = ControlOf(window, row.key, row.kind))
                    controls_.emplace_back(row.key, *control);
    };
    addTable(ConfigurationTable());
    addTable(ChannelOptionTable());
}

const SettingControls::Control* SettingControls::find(QStringView key) const {
    // With a duplicate key the earliest entry wins. The address returned points into controls_, so
    // a later add() could leave it dangling.
    for (const auto& [name, control] : controls_)
        if (name == key)
            return &control;
    return nullptr;
}

} // namespace halvex

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>

#include <variant>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QWidget;

namespace halvex {

// The controls that the settings files and the option presets name, each as its own type, under the key
// the records use for it (the control's objectName). Built once from the record tables of the
// configuration and the channel option files: every row's key names the control under the window that
// keeps it, so a record reaches its control without a search through the window, and a record added to
// a table reaches its control with nothing added here.
class SettingControls {
public:
    using Control = std::variant<QLineEdit*, QPlainTextEdit*, QCheckBox*, QRadioButton*, QComboBox*>;

    SettingControls() = default;
    explicit SettingControls(const QWidget& window);

    // The control a record key names, or nullptr.
    const Control* find(QStringView key) const;
    // The control a record key names when it is a W, or nullptr.
    template <class W> W* get(QStringView key) const {
        const Control* c = find(key);
        W* const* w = c ? std::get_if<W*>(c) : nullptr;
        return w ? *w : nullptr;
    }

private:
    std::vector<std::pair<QString, Control>> controls_;
};

} // namespace halvex

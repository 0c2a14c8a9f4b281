// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ControlTexts.h"

#include "generator/GeneratorModel.h"
#include "ui/Accessibility.h"
#include "ui/MainWindow.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QWidget>

namespace halvex {

namespace {

// Routes a text to the widget that shows it. ApplyBuiltInTexts picks the keys of one window and
// passes each to ApplyControlText, which chooses the receivers by the key's target and ends here
// or in the main window's tooltip setter. Here a window is tested before the widget kinds, so a
// top-level widget gets its title set; a widget of no listed kind keeps its caption.
void SetOn(QWidget* w, TextProperty property, const QString& text) {
    if (property == TextProperty::ToolTipText) {
        SetToolTipText(w, text);
        return;
    }
    if (w->isWindow())
        w->setWindowTitle(text);
    else if (auto* label = qobject_cast<QLabel*>(w))
        SetCaptionText(label, text);
    else if (auto* button = qobject_cast<QAbstractButton*>(w))
        button->setText(text);
    else if (auto* frame = qobject_cast<QGroupBox*>(w))
        frame->setTitle(text);
}

} // namespace

bool SetControlText(QWidget* root, const QString& control, TextProperty property, const QString& text) {
    // The root is compared first because findChild searches only below it.
    QWidget* w = root->objectName() == control ? root : root->findChild<QWidget*>(control);
    if (!w)
        return false;
    // True means the control was found, even if its kind shows no caption.
    SetOn(w, property, text);
    return true;
}

void ApplyControlText(QWidget* window, const ControlKey& key, const QString& text) {
    switch (key.target) {
    case TextTarget::Control:
        SetControlText(window, QString::fromLatin1(key.control), key.property, text);
        break;
    case TextTarget::Window:
        SetOn(window, key.property, text);
        break;
    case TextTarget::GeneratorCaption:
        // Only the key matching the first generator model's caption is applied; keys for other
        // models are dropped, so the order of the keys does not matter.
        if (GeneratorModels().front()->captionKey() == QLatin1StringView(key.key))
            SetControlText(window, QString::fromLatin1(key.control), key.property, text);
        break;
    case TextTarget::ChannelButtons:
        // A channel button's tooltip also tells its state; the main window keeps the two apart.
        if (auto* main = qobject_cast<MainWindow*>(window);
            main && key.property == TextProperty::ToolTipText) {
            for (int i = 0; i < ChannelCount; ++i)
                main->setChannelToolTip(i, text);
            break;
        }
        // The channel buttons share one object name, so findChild would reach just one of them.
        for (QWidget* b : window->findChildren<QWidget*>(QString::fromLatin1(key.control)))
            SetOn(b, key.property, text);
        break;
    }
}

void ApplyBuiltInTexts(QWidget* window, TextWindow which) {
    for (const ControlKey& key : ControlKeys())
        if (key.window == which)
            ApplyControlText(window, key, QString::fromUtf8(key.builtInText));
}

} // namespace halvex

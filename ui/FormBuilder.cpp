// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/FormBuilder.h"

#include "ui/Accessibility.h"
#include "ui/CaptionButton.h"
#include "ui/CaptionLabel.h"
#include "ui/EventHooks.h"
#include "ui/Twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>

namespace halvex {

namespace {

QWidget* Create(const ControlSpec& c, QWidget* parent) {
    const QString caption = QString::fromUtf8(c.caption);
    switch (c.kind) {
    case Kind::Label: {
        auto* w = new CaptionLabel(caption, parent);
        // Captions and descriptions are shown as written, never read as markup.
        w->setTextFormat(Qt::PlainText);
        w->setWordWrap(true);
        w->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return w;
    }
    case Kind::TextBox: {
        auto* w = new QLineEdit(caption, parent);
        w->setTextMargins(1, 0, 1, 0);
        return w;
    }
    case Kind::NotesBox: {
        auto* w = new QPlainTextEdit(caption, parent);
        w->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        w->setTabChangesFocus(true);
        return w;
    }
    case Kind::Button:
        return new CaptionButton(caption, parent);
    case Kind::ToggleButton: {
        // Its caption comes after it is made, so that a screen reader meets it as a ToggleButton.
        auto* w = new ToggleButton(parent);
        w->setText(caption);
        return w;
    }
    case Kind::CheckBox:
        return new QCheckBox(parent);
    case Kind::OptionButton:
        return new QRadioButton(parent);
    case Kind::List: {
        auto* w = new QListWidget(parent);
        w->setUniformItemSizes(true);
        return w;
    }
    case Kind::ListView: {
        auto* w = new QListView(parent);
        // Every line has the height of one line of text, so the view lays out 20,000 lines at once.
        w->setUniformItemSizes(true);
        w->setEditTriggers(QAbstractItemView::NoEditTriggers);
        return w;
    }
    case Kind::DropDown: {
        auto* w = new QComboBox(parent);
        w->setEditable(false);
        return w;
    }
    case Kind::Frame:
        return new QGroupBox(caption, parent);
    case Kind::Picture: {
        auto* w = new QLabel(parent);
        w->setScaledContents(true);
        return w;
    }
    }
    return new QWidget(parent);
}

} // namespace

void BuildControls(QWidget* parent, std::span<const ControlSpec> controls) {
    for (const ControlSpec& c : controls) {
        QWidget* w = Create(c, parent);
        w->setObjectName(QString::fromLatin1(c.name));
        w->setGeometry(TwipRect(c.left, c.top, c.width, c.height));
        if (c.font.face != Face::Inherit)
            w->setFont(MakeFont(c.font));
    }
}

void TieCaptions(QWidget* parent, std::span<const CaptionPair> pairs) {
    for (const CaptionPair& p : pairs) {
        QWidget* control = Control<QWidget>(parent, p.control);
        QLabel* caption = Control<QLabel>(parent, p.caption);
        if (auto* button = qobject_cast<QAbstractButton*>(control))
            CaptionOf(button, caption);
        else
            caption->setBuddy(control);
        // A list does not look for its buddy label when a screen reader asks its name: it is given the
        // caption's text, now and whenever SetCaptionText() changes it.
        if (qobject_cast<QAbstractItemView*>(control))
            control->setAccessibleName(caption->text());
    }
}

std::vector<QWidget*> ControlsNamed(const QWidget* root, std::initializer_list<const char*> names) {
    std::vector<QWidget*> controls;
    controls.reserve(names.size());
    for (const char* name : names)
        controls.push_back(Control<QWidget>(root, name));
    return controls;
}

} // namespace halvex

// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ManualEntry.h"

#include "database/DatabaseLoader.h"
#include "i18n/LanguageTable.h"
#include "support/Dialogs.h"
#include "support/TextFile.h"
#include "ui/Accessibility.h"
#include "ui/ControlTexts.h"
#include "ui/EventHooks.h"
#include "ui/FormBuilder.h"
#include "ui/OneLineField.h"
#include "ui/Pictures.h"
#include "ui/Twips.h"
#include "ui/WidgetColours.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace halvex {

namespace {

// Top to bottom: the instructions, then each field under its caption; the dwell's note stands to the
// right of the dwell field, where it explains the "=" that Text8 may hold.
const ControlSpec Controls[] = {
    {Kind::Label, "Label48", 240, 120, 9615, 1815},
    {Kind::Label, "Label30", 240, 2040, 9615, 255},
    {Kind::TextBox, "Text7", 240, 2295, 9615, 300},
    {Kind::Label, "Label31", 240, 2760, 9615, 255},
    {Kind::TextBox, "Text8", 240, 3015, 9615, 300},
    {Kind::Label, "Label32", 240, 3480, 2295, 255},
    {Kind::TextBox, "Text9", 240, 3735, 1215, 300},
    {Kind::Label, "Label36", 2640, 3480, 7215, 615},
    {Kind::Label, "Label38", 240, 4200, 9615, 255},
    {Kind::TextBox, "Text5", 240, 4455, 9615, 300},
    {Kind::Button, "Command5", 6240, 4995, 1695, 495, "Write To File"},
    {Kind::Button, "Command6", 8160, 4995, 1695, 495, "Cancel"},
};

// Each pair names the field first and its caption second, spelled as in Controls. Label48 and
// Label36 belong to no single field here, so they stay out.
const CaptionPair Captions[] = {
    {"Text7", "Label30"}, {"Text8", "Label31"}, {"Text9", "Label32"}, {"Text5", "Label38"}};

// The size is in the units of Controls and keeps the 240 margin at the right and the bottom: 240 +
// 9615 + 240 = 10095 across, and the buttons end at 4995 + 495 = 5490, plus 240 = 5730.
constexpr int WindowWidth = 10095;
constexpr int WindowHeight = 5730;

// Runs `action` whenever `widget` gets the input focus, however it came there.
class FocusInHook : public QObject {
public:
    // The widget is also the hook's parent, so it deletes the hook with itself and the caller may
    // drop the pointer from `new`.
    FocusInHook(QWidget* widget, std::function<void()> action) : QObject(widget), action_(std::move(action)) {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::FocusIn)
            action_();
        // The event is only watched: returning true would keep it from the field, which would then
        // not react to getting the focus.
        return false;
    }

private:
    std::function<void()> action_;
};

} // namespace

// `reloadDatabase` has to hold a callable, since Write and Cancel call it without a test.
// `dialogs` is kept as a reference and must outlive the window.
ManualEntry::ManualEntry(QString workingFolder, std::function<void()> reloadDatabase, Dialogs& dialogs,
                         QWidget* parent)
    : QWidget(parent, Qt::Window), workingFolder_(std::move(workingFolder)),
      reloadDatabase_(std::move(reloadDatabase)), dialogs_(dialogs) {
    InstallAccessibility();
    setObjectName(QStringLiteral("ManualEntry"));
    setWindowTitle(QStringLiteral("Manual Program Entry"));
    setWindowIcon(ProgramIcon());
    setFont(MakeFont(Face::MsSansSerif, 8.25));
    SetBackground(this, colours::White);
    BuildControls(this, Controls);
    TieCaptions(this, Captions);
    setFixedSize(Px(WindowWidth), Px(WindowHeight));
    ApplyBuiltInTexts(this, TextWindow::ManualEntry);

    // These look-ups need the controls that BuildControls made above, and everything below,
    // ClearFields included, works through the pointers set here.
    name_ = Control<QLineEdit>(this, "Text7");
    frequencies_ = Control<QLineEdit>(this, "Text8");
    dwell_ = Control<QLineEdit>(this, "Text9");
    description_ = Control<QLineEdit>(this, "Text5");
    write_ = Control<QPushButton>(this, "Command5");
    cancel_ = Control<QPushButton>(this, "Command6");
    for (QLineEdit* field : {name_, dwell_, description_})
        KeepOnOneLine(field);
    // A pasted column of frequencies stays a list of them: each line break separates as a comma does.
    KeepOnOneLine(frequencies_, FrequencyListText);

    // The one-line captions keep to their line; a longer translation is drawn smaller rather than
    // wrapping under the field below.
    for (const char* label : {"Label30", "Label31", "Label32", "Label38"})
        Control<QLabel>(this, label)->setWordWrap(false);

    ClearFields();
    SetNormalColours();
    // A red mark goes as soon as the operator enters the field to correct it. The description has
    // no hook because it is never marked.
    for (QLineEdit* field : {name_, frequencies_, dwell_})
        new FocusInHook(field, [field] { SetBaseColour(field, colours::White); });
    // Nothing has been typed yet: the name is what the window asks for first.
    SetBaseColour(name_, colours::LightRed);

    write_->setToolTip(LanguageTable::BuiltInText(u"CustomWriteTipText"));
    cancel_->setToolTip(LanguageTable::BuiltInText(u"CustomCancelTipText"));
    SetButtonColour(cancel_, colours::LightRed);
    connect(write_, &QPushButton::clicked, this, &ManualEntry::WriteCustomSet);
    connect(cancel_, &QPushButton::clicked, this, &ManualEntry::CancelCustomEntry);
    // Escape presses the Cancel button rather than calling the method, so both ways out run the
    // same code.
    OnEscape(this, [this] { cancel_->click(); });
}

// Only the table's address is kept, so the table must live as long as the window uses it. Messages
// read it when they are shown, but the button texts are copied here and need another call after a
// language change.
void ManualEntry::setLanguage(const LanguageTable& texts) {
    texts_ = &texts;
    write_->setText(texts.text(u"CustomWriteText"));
    cancel_->setText(texts.text(u"CustomCancelText"));
    SetToolTipText(write_, texts.text(u"CustomWriteTipText"));
    SetToolTipText(cancel_, texts.text(u"CustomCancelTipText"));
}

void ManualEntry::Open() {
    // Only the first opening places the window; the flag is set even when no other window is
    // active, so later openings leave the position alone.
    if (!placed_) {
        placed_ = true;
        // This has to be asked before show() and activateWindow(), after which the active window
        // may be this one. Taking half the own size from the other window's centre gives the top
        // left corner: centre (800, 500) and a size of 600 by 400 give (501, 301), as
        // rect().center() is (299, 199).
        if (QWidget* main = QApplication::activeWindow(); main && main != this)
            move(main->geometry().center() - rect().center());
    }
    show();
    // If the window is already open behind another, show() changes nothing; these two calls bring
    // it forward.
    raise();
    activateWindow();
    name_->setFocus(Qt::OtherFocusReason);
}

CustomSet ManualEntry::typed() const {
    return {name_->text(), frequencies_->text(), dwell_->text(), description_->text()};
}

// The steps run as check, clean, show, append, clear, reload, hide. A failed check or a failed
// append returns early, with the window open and the texts still there.
void ManualEntry::WriteCustomSet() {
    CustomSet set = typed();
    // One failing field is marked per attempt, and nothing has been written or cleaned by then.
    if (const CustomSetField failed = CheckCustomSet(set); failed != CustomSetField::None) {
        SetBaseColour(fieldOf(failed), colours::LightRed);
        return;
    }
    SetNormalColours();
    CleanCustomSet(set);
    // The cleaned texts go back into the fields before the write, so after a failure the operator
    // sees them as they were tried.
    ShowTyped(set);

    QString reason;
    if (AppendCustomSetLine(workingFolder_, CustomSetLine(set), &reason) != FileError::None) {
        // What was typed stays in the fields, so the operator can write it again once the folder takes it.
        const QString path = QDir::toNativeSeparators(FindFileNoCase(workingFolder_, CustomCatalogueName()));
        // Until setLanguage has been called there is no table, and the built-in wording serves
        // instead.
        const QString lead = texts_ ? texts_->text(u"CustomNotWrittenText")
                                    : LanguageTable::BuiltInText(u"CustomNotWrittenText");
        // The message reads lead, blank, path, then a full stop, or a colon and the reason where
        // one was given.
        dialogs_.tell(lead + u' ' + path +
                          (reason.isEmpty() ? QStringLiteral(".") : QStringLiteral(": ") + reason),
                      windowTitle());
        return;
    }
    ClearFields();
    // The reload comes after the append has succeeded, so that it can find the new line in the
    // file.
    reloadDatabase_();
    hide();
}

// Nothing is written, yet the database is reloaded as after a write. The colours are reset here
// because an earlier failed check may have left a mark; WriteCustomSet has done that before it
// clears.
void ManualEntry::CancelCustomEntry() {
    ClearFields();
    reloadDatabase_();
    SetNormalColours();
    hide();
}

QLineEdit* ManualEntry::fieldOf(CustomSetField field) const {
    switch (field) {
    case CustomSetField::Name:
        return name_;
    case CustomSetField::Frequencies:
        return frequencies_;
    case CustomSetField::Dwell:
    case CustomSetField::None:
        break;
    }
    // Dwell and None both end here, so the result is never null; WriteCustomSet does not ask for
    // None.
    return dwell_;
}

void ManualEntry::ShowTyped(const CustomSet& set) {
    description_->setText(set.description);
    name_->setText(set.name);
    frequencies_->setText(set.frequencies);
}

void ManualEntry::SetNormalColours() {
    for (QLineEdit* field : {name_, frequencies_, dwell_})
        SetBaseColour(field, colours::White);
}

// The fields take whatever a default-made CustomSet holds, so its defaults decide what an emptied
// window shows. The colours are not touched.
void ManualEntry::ClearFields() {
    const CustomSet empty;
    name_->setText(empty.name);
    frequencies_->setText(empty.frequencies);
    description_->setText(empty.description);
    dwell_->setText(empty.dwell);
}

} // namespace halvex

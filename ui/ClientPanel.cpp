// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ClientPanel.h"

#include "i18n/LanguageTable.h"
#include "persistence/ChannelFiles.h"
#include "support/FreeText.h"
#include "ui/EventHooks.h"
#include "ui/FormBuilder.h"
#include "ui/OneLineField.h"
#include "ui/WidgetColours.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

namespace halvex {

namespace {

// Lays out the client's fields and turns clicks on them into edits or signals. The panel edits
// names, addresses and notes itself, but List2 only mirrors a selection kept elsewhere: the panel
// emits a request to remove or clear entries, and showSelection brings the new rows back.
// readSettings and showSettings carry the three text fields to and from a ChannelOptions,
// converting the line breaks of the notes on the way. The constructor builds the controls first,
// because the pointers, the lock list and the connections are all found by control name.
constexpr FontSpec ClearButtonFont{Face::MsSansSerif, 12};
constexpr FontSpec FieldFont{Face::CourierNew, 8.25};

const ControlSpec Controls[] = {
    {Kind::Button, "Command23", 9840, 0, 255, 255, "-", ClearButtonFont},
    {Kind::Label, "Label32", 120, 360, 720, 255, "Name(s)"},
    {Kind::TextBox, "Text7", 840, 360, 3375, 285},
    {Kind::Button, "Command4", 4200, 360, 255, 255, "-", ClearButtonFont},
    {Kind::Label, "Label34", 4560, 360, 600, 255, "Email(s)"},
    {Kind::TextBox, "Text13", 5160, 360, 4455, 255, "", FieldFont},
    {Kind::Button, "Command24", 9600, 360, 255, 255, "-", ClearButtonFont},
    {Kind::Label, "Label35", 120, 720, 720, 255, "Notes"},
    {Kind::NotesBox, "Text6", 840, 720, 4695, 1335, "", FieldFont},
    {Kind::Button, "Command21", 5520, 720, 255, 255, "-", ClearButtonFont},
    {Kind::List, "List2", 5880, 720, 3735, 1290, "", FieldFont},
    {Kind::Button, "Command22", 9600, 720, 255, 255, "-", ClearButtonFont},
    {Kind::Button, "Command8", 120, 960, 615, 495, "Send Email"},
    {Kind::Button, "Command19", 240, 2040, 375, 285, "?"},
};

const CaptionPair Captions[] = {{"Text7", "Label32"}, {"Text13", "Label34"}, {"Text6", "Label35"}};

} // namespace

ClientPanel::ClientPanel(QWidget* parent) : QGroupBox(QStringLiteral("Channel Data"), parent) {
    setObjectName(QStringLiteral("Frame1"));
    BuildControls(this, Controls);
    TieCaptions(this, Captions);
    SetBackground(this, colours::LightGreen);

    names_ = Control<QLineEdit>(this, "Text7");
    emails_ = Control<QLineEdit>(this, "Text13");
    notes_ = Control<QPlainTextEdit>(this, "Text6");
    selection_ = Control<QListWidget>(this, "List2");
    // The frame itself is the first entry, ahead of its controls, so whoever walks the list
    // handles the panel as well as its parts. A control added to the table above joins the lock
    // only if its name is added here too.
    locked_.push_back(this);
    for (const char* name : {"Text6", "Text7", "Text13", "List2", "Label32", "Label34", "Label35", "Command4",
                             "Command8", "Command19", "Command21", "Command22", "Command23", "Command24"})
        locked_.push_back(Control<QWidget>(this, name));
    KeepOnOneLine(names_);
    KeepOnOneLine(emails_);

    const auto button = [this](const char* name) { return Control<QPushButton>(this, name); };
    connect(button("Command4"), &QPushButton::clicked, this, [this] {
        names_->clear();
        names_->setFocus(Qt::OtherFocusReason);
    });
    connect(button("Command24"), &QPushButton::clicked, this, [this] {
        emails_->clear();
        emails_->setFocus(Qt::OtherFocusReason);
    });
    connect(button("Command21"), &QPushButton::clicked, this, [this] {
        notes_->clear();
        notes_->setFocus(Qt::OtherFocusReason);
    });
    // The rows of List2 are not touched here; they change when showSelection is called with the
    // new selection. The focus moves after the signal, so with a directly connected receiver it
    // ends on the notes whatever the receiver did with it.
    connect(button("Command22"), &QPushButton::clicked, this, [this] {
        emit clearSelectionRequested();
        notes_->setFocus(Qt::OtherFocusReason);
    });
    // The signal goes out before the fields are emptied, so a directly connected receiver still
    // reads the old names, addresses and notes.
    connect(button("Command23"), &QPushButton::clicked, this, [this] {
        emit clearSelectionRequested();
        names_->clear();
        notes_->clear();
        emails_->clear();
        names_->setFocus(Qt::OtherFocusReason);
    });
    connect(button("Command8"), &QPushButton::clicked, this, &ClientPanel::sendEmailRequested);
    connect(button("Command19"), &QPushButton::clicked, this, &ClientPanel::identifyRequested);
    // The row is passed on as the entry number, which works because showSelection adds one row per
    // entry in the same order. Sorting or filtering the list would make it name the wrong entry.
    connect(selection_, &QListWidget::doubleClicked, this,
            [this](const QModelIndex& index) { emit removeEntryRequested(index.row()); });
    // Return on a row does what a double-click does, so an entry can be removed from the keyboard.
    OnReturn(selection_, [this](const QModelIndex& index) { emit removeEntryRequested(index.row()); });
}

QString ClientPanel::names() const {
    return names_->text();
}
QString ClientPanel::emails() const {
    return emails_->text();
}
QString ClientPanel::notes() const {
    return notes_->toPlainText();
}
void ClientPanel::setNames(const QString& text) {
    names_->setText(text);
}
void ClientPanel::setEmails(const QString& text) {
    emails_->setText(text);
}
void ClientPanel::setNotes(const QString& text) {
    notes_->setPlainText(text);
}

// The whole list is rebuilt, so the current row and the scroll position are not kept.
void ClientPanel::showSelection(const QStringList& entries) {
    selection_->clear();
    selection_->addItems(entries);
}

std::vector<QWidget*> ClientPanel::tabOrder() const {
    // Row by row, as the panel reads; the button that clears everything stands alone on the top edge.
    return ControlsNamed(this, {"Command23", "Text7", "Command4", "Text13", "Command24", "Text6", "Command21",
                                "List2", "Command22", "Command8", "Command19"});
}

// Call this after the labels have received their texts in the new language: the button names are
// put together from the captions the labels show at that moment.
void ClientPanel::nameControls(const LanguageTable& texts) {
    // The client's programs, told apart from the open channel's list (ProgramListText).
    const QString programs = texts.text(u"SelectedProgramsText");
    // A pattern whose %1 takes the caption. If it read "Clear %1", Command4 would be named "Clear
    // Name(s)" while Label32 shows "Name(s)".
    const QString clear = texts.text(u"ClearFieldText");
    const auto caption = [this](const char* label) { return Control<QLabel>(this, label)->text(); };
    const auto name = [this](const char* button, const QString& text) {
        Control<QPushButton>(this, button)->setAccessibleName(text);
    };
    selection_->setAccessibleName(programs);
    name("Command4", clear.arg(caption("Label32")));
    name("Command24", clear.arg(caption("Label34")));
    name("Command21", clear.arg(caption("Label35")));
    name("Command22", clear.arg(programs));
    name("Command19", texts.text(u"IdentifyChannelsText"));
    // This button empties all four parts, so its name lists them, joined by commas, in the one
    // placeholder.
    name("Command23",
         clear.arg(QStringList{caption("Label32"), caption("Label34"), caption("Label35"), programs}.join(
             QStringLiteral(", "))));
}

void ClientPanel::readSettings(ChannelOptions& options) const {
    options.names = names();
    options.emails = emails();
    // The edit field gives its line breaks as a bare LF, hence the conversion before the notes are
    // stored.
    options.notes = CrLfLineText(notes());
}

void ClientPanel::showSettings(const ChannelOptions& options) {
    setNames(options.names);
    setEmails(options.emails);
    // A copy, because replace() changes the string in place and the options are const. "a\r\nb",
    // four characters, becomes "a\nb", three; a lone CR or LF is left as it is.
    QString text = options.notes;
    setNotes(text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

} // namespace halvex

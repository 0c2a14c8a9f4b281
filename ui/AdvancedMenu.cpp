// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/AdvancedMenu.h"

#include "i18n/LanguageTable.h"
#include "persistence/ConfigurationFile.h"
#include "ui/EventHooks.h"
#include "ui/FormBuilder.h"
#include "ui/WidgetColours.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace halvex {

namespace {

// Builds a menu frame from this table and passes text in and out of it. The constructor creates
// the controls, then looks up by name those it has to colour, fill or connect; the names here, in
// the caption pairs and in tabOrder() must therefore agree. Button clicks leave as signals for
// others to act on, except the X, which hides the frame. Results come back through the setters,
// and the two editable settings travel as text through a Configuration. Device rows remember their
// channel number, so that their spoken names can be made again in another language.
const ControlSpec Controls[] = {
    {Kind::Label, "Label20", 240, 240, 1095, 255, "Channel"},
    {Kind::Label, "Label22", 240, 480, 735, 255},
    {Kind::Label, "Label9", 1440, 240, 1935, 255, "Command Sent"},
    {Kind::Label, "Label23", 1080, 480, 2415, 255},
    {Kind::Label, "Label39", 240, 1560, 1635, 255, "TimerConflicts"},
    {Kind::Label, "Label41", 1920, 1560, 735, 255, "0"},
    {Kind::Label, "Label40", 240, 1920, 1635, 255, "WriteConflicts"},
    {Kind::Label, "Label42", 1920, 1920, 735, 255, "0"},
    {Kind::TextBox, "Text5", 1920, 2280, 855, 285},
    {Kind::Label, "Label30", 2880, 2280, 2415, 255, "DDS Generators"},
    {Kind::Button, "Command17", 240, 2400, 975, 495, "Reload Database"},
    {Kind::TextBox, "Text8", 1920, 2640, 855, 285, "8"},
    {Kind::Label, "Label31", 2880, 2640, 2415, 255, "Refresh Rate (Hz)"},
    {Kind::List, "List8", 240, 3120, 4575, 1500},
    {Kind::Label, "Label44", 240, 4680, 4575, 255},
    {Kind::Label, "Label3", 240, 4920, 4575, 255},
    // In the menu's fixed-pitch face "Identify" alone needs more than 735 twips at a readable size, so
    // the three buttons on the right are 855 wide, reaching into the menu's right margin.
    {Kind::Button, "Command13", 5400, 840, 855, 615, "Identify Ports"},
    {Kind::Button, "Command12", 5400, 1560, 855, 615, "Reset Values"},
    {Kind::Button, "Command14", 5400, 2280, 855, 615, "Rescan Ports"},
    {Kind::Button, "Command11", 5640, 240, 375, 375, "X", {Face::CourierNew, 12, true}},
};

// The control comes first and its caption second: Text5 is named by Label30, "DDS Generators",
// which stands to its right.
const CaptionPair Captions[] = {{"Text5", "Label30"}, {"Text8", "Label31"}};
// The values the menu shows beside their captions: a screen reader reads each as labelled by its caption.
const CaptionPair ValueCaptions[] = {
    {"Label22", "Label20"}, {"Label23", "Label9"}, {"Label41", "Label39"}, {"Label42", "Label40"}};

} // namespace

AdvancedMenu::AdvancedMenu(QWidget* parent) : QGroupBox(QStringLiteral("Advanced Menu"), parent) {
    setObjectName(QStringLiteral("Frame4"));
    setFont(MakeFont(Face::CourierNew, 8.25));
    // Must come before the calls below, which find the controls by name.
    BuildControls(this, Controls);
    TieCaptions(this, Captions);
    TieCaptions(this, ValueCaptions);
    SetBackground(this, colours::LightCyan);
    for (const char* value : {"Label22", "Label23", "Label41", "Label42"})
        SetBackground(Control<QLabel>(this, value), colours::White);
    SetBaseColour(Control<QListWidget>(this, "List8"), colours::LightCyan);
    SetButtonColour(Control<QPushButton>(this, "Command11"), colours::LightRed);

    echoChannel_ = Control<QLabel>(this, "Label22");
    echoCommand_ = Control<QLabel>(this, "Label23");
    timerConflicts_ = Control<QLabel>(this, "Label41");
    writeConflicts_ = Control<QLabel>(this, "Label42");
    count_ = Control<QLabel>(this, "Label3");
    refreshRate_ = Control<QLineEdit>(this, "Text8");
    generatorCount_ = Control<QLineEdit>(this, "Text5");
    reload_ = Control<QPushButton>(this, "Command17");
    ports_ = Control<QListWidget>(this, "List8");
    // A device name or a problem line longer than the list is wrapped onto a second line, never cut
    // or pushed out of sight to the right (lines of one height, as the form builder makes its lists,
    // would not wrap).
    ports_->setWordWrap(true);
    ports_->setTextElideMode(Qt::ElideNone);
    ports_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ports_->setUniformItemSizes(false);
    rescan_ = Control<QPushButton>(this, "Command14");
    identify_ = Control<QPushButton>(this, "Command13");
    generatorsFound_ = Control<QLabel>(this, "Label44");

    close_ = Control<QPushButton>(this, "Command11");

    // The signal only says that the field was left; its text is fetched with readSettings().
    OnEditedFieldLeft(refreshRate_, [this] { emit refreshRateLeft(); });
    connect(close_, &QPushButton::clicked, this, &QWidget::hide);
    // Escape goes through the button, so anything connected to its click runs for both ways of
    // closing. The frame is hidden, not destroyed, and keeps its values.
    OnEscape(this, [this] { close_->click(); });
    connect(Control<QPushButton>(this, "Command12"), &QPushButton::clicked, this,
            &AdvancedMenu::resetValuesClicked);
    connect(reload_, &QPushButton::clicked, this, &AdvancedMenu::reloadDatabaseClicked);
    connect(rescan_, &QPushButton::clicked, this, &AdvancedMenu::rescanPortsClicked);
    connect(identify_, &QPushButton::clicked, this, &AdvancedMenu::identifyPortsClicked);
    // Hidden explicitly, because a child widget would otherwise appear together with its parent
    // window.
    hide();
}

void AdvancedMenu::showEcho(int channelNumber, const QString& commandText) {
    echoChannel_->setText(QString::number(channelNumber));
    echoCommand_->setText(commandText);
}

void AdvancedMenu::setTimerConflicts(const QString& text) {
    timerConflicts_->setText(text);
}

void AdvancedMenu::setWriteConflicts(const QString& text) {
    writeConflicts_->setText(text);
}

void AdvancedMenu::setCountText(const QString& text) {
    count_->setText(text);
}

// Writes the line just below the list (the list ends at 3120 + 1500 = 4620, Label44 starts at
// 4680), not the Text5 field, which holds a setting that the user edits.
void AdvancedMenu::setGeneratorCountText(const QString& text) {
    generatorsFound_->setText(text);
}

std::vector<QWidget*> AdvancedMenu::tabOrder() const {
    // This order is not the table's: Command17 follows both text fields here, and the X comes
    // last. A control added to the table needs its place here as well.
    return ControlsNamed(
        this, {"Text5", "Text8", "Command17", "List8", "Command13", "Command12", "Command14", "Command11"});
}

void AdvancedMenu::nameControls(const LanguageTable& texts) {
    ports_->setAccessibleName(texts.text(u"MSG11"));
    Control<QPushButton>(this, "Command11")->setAccessibleName(texts.text(u"CloseAdvancedMenuText"));
    // Rows already in the list are named again, each from its own text and channel number and not
    // from its earlier spoken name, so repeated calls do not pile up prefixes.
    for (int r = 0; r < ports_->count(); ++r)
        NameDeviceRow(ports_->item(r), texts);
}

void AdvancedMenu::addChannelDevice(int channelNumber, const QString& name, const LanguageTable& texts) {
    // Given the list as its parent, the item is appended to it and owned by it.
    auto* row = new QListWidgetItem(name, ports_);
    // Set before NameDeviceRow(), which reads the number back and would leave the row without a
    // spoken name.
    row->setData(ChannelRole, channelNumber);
    NameDeviceRow(row, texts);
}

void AdvancedMenu::NameDeviceRow(QListWidgetItem* row, const LanguageTable& texts) {
    // The list shows the device's own name; a screen reader hears which channel it is, as the lines
    // about a port's problem say it.
    const QVariant channel = row->data(ChannelRole);
    // A row without a channel number, such as one not made by addChannelDevice(), is left alone
    // and read by its visible text. For channel 3 and a row "ttyUSB0" the spoken text is the MSG15
    // text followed by " 3: ttyUSB0".
    if (channel.isValid())
        row->setData(Qt::AccessibleTextRole, texts.text(u"MSG15") + u' ' + QString::number(channel.toInt()) +
                                                 QStringLiteral(": ") + row->text());
}

void AdvancedMenu::readSettings(Configuration& configuration) const {
    // The text goes over as typed, neither checked nor converted: an empty field gives an empty
    // string, and whoever uses the value must expect that. The other members of the configuration
    // are left as they are.
    configuration.generatorCount = generatorCount_->text();
    configuration.refreshRate = refreshRate_->text();
}

void AdvancedMenu::showSettings(const Configuration& configuration) {
    // Replaces the table's starting text too, such as the "8" of Text8; an empty setting empties
    // its field.
    generatorCount_->setText(configuration.generatorCount);
    refreshRate_->setText(configuration.refreshRate);
}

} // namespace halvex

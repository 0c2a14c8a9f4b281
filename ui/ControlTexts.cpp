#include "ui/ControlTexts.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QWidget>

namespace halvex {

namespace {

// Exactly as the operator has always read them, spelling included.
const BuiltInText ToolTips[] = {
    // Top of the window and the channel buttons.
    {"Channel(A)", "Click here to control this channel"},
    {"Command1", "Create your own frequency set."},
    {"Command2", "Clear the search text."},
    {"Command3", "Exit the program. All channels will be stopped and settings saved."},
    {"Command10", "View / alter advanced options."},
    {"List1", "Double click to select a frequency set."},
    {"Text1", "Enter what you are searching for. The search will begin automatically."},
    // Database frame.
    {"Check1", "This is a large frequency set which has proven to work very well by many researchers."},
    {"Check2", "Similar to the VEGA frequency set, developed in Russia."},
    {"Check3", "These 'alternative' frequencies are for healing and balancing."},
    {"Check4", "Similar to the BIO frequency set, developed in Russia."},
    {"Check5", "The sets of this category come mostly from one researcher's frequency sets and are NOT very "
               "effective."},
    {"Check7",
     "The researcher behind this category created a large frequency set; its frequencies are NOT very "
     "effective."},
    {"Check8",
     "These are the frequencies first developed by the early researcher this category is named after."},
    {"Check9", "These are frequencies that you enter manually."},
    {"Check10", "This frequency set shows promise to heal very well."},
    {"Check11",
     "These frequency sets are the best of the best with a proven track record. Use these if possible."},
    {"Command5", "Clear all database selections."},
    {"Command18", "Select all the available databases"},
    {"Command20", "Please send a copy of your custom frequencies to the makers of this program for review."},
    // Program options frame.
    {"Check6", "Turn the output frequency on and off at a rate of 4 Hz. Good for plasma tube use."},
    {"Check13",
     "Prevent duplicate frequencies (and their harmonics) from running on different channels with the "
     "same user."},
    {"Command6", "Use the default parameters for treating a person using a plasma tube like a phanotron."},
    {"Command9", "Use the default parameters for treating a person using direct contact electrodes."},
    {"Command15", "Use the default parameters for treating a person using a sample of their DNA."},
    {"Text2", "This is the number of times each frequency is repeated"},
    {"Text3", "The number of times each frequency set is repeated."},
    {"Text4", "Loop the whole set of programs this number of times. Enter zero to repeat the program "
              "continuously."},
    {"Text11", "The duty cycle is the ratio of on time to off time. Normal setting is 50%."},
    {"Text14", "The programed frequencies will be multiplied by this value. Dafault value is 1."},
    // Client panel.
    {"Command4", "Clear the Name(s)"},
    {"Command8", "Send the Notes to the Email recipient(s)"},
    {"Command19", "Identify who is on each channel."},
    {"Command21", "Clear the Notes"},
    {"Command22", "Clear the treatment list"},
    {"Command23", "Clear everything in this panel."},
    {"Command24", "Clear the Email(s)"},
    {"List2", "These are the selected programs. Double click to remove."},
    {"Text6", "Enter the patient's notes here. This will be included in the email if an email address is "
              "entered."},
    {"Text13", "If emails are entered here messages will be sent to each one. Enter multiple emails by "
               "seperating with a comma (,)"},
    // Control box.
    {"Start", "Start this channel"},
    {"Pause", "Toggle the pause for this channel"},
    {"Hold", "Toggle the hold for this channel. Hold means to freeze the program at it's current frequency."},
    {"Finish", "Stop this channel"},
    {"Command7", "Close this control box. The channel will continue running."},
    {"Command16", "In the future this button will enable the user to diagnose what frequencies to apply."},
    {"Command25",
     "Permanently delete the channel contents if the channel is stopped. The channel can be loaded "
     "again later."},
    {"List7",
     "These are the frequencies that are programmed. Double click to jump to a different frequency in "
     "the program"},
    {"Text9", "When this channel is stopped you can alter the duration of the current program step."},
    // Advanced menu.
    {"Command11", "Close the Advanced Menu window"},
    {"Command12", "Reset the debug counters and timers."},
    {"Command13", "The frequency generators will display their channel number. This will not affect channels "
                  "that are currently running."},
    {"Command14", "Scan for any newly connected frequency generators"},
    {"Command17",
     "If the database is externally edited while Halvex is running the database must be reloaded "
     "by pressing this button."},
    {"List8", "The devices detected on the USB port."},
    {"Text5", "If you enter the number of frequency generators here Halvex will not ask questions when it "
              "starts."},
    {"Text8",
     "The number of frequency changes per second. If gating is used the gating frequency will be 1/2 "
     "this frequency. If set too high the computer's USB port will not keep up. Default value is 8. The "
     "maximum value for a single UDB generator system is 66."},
};

void SetOn(QWidget* w, ControlProperty property, const QString& text) {
    if (property == ControlProperty::ToolTipText) {
        w->setToolTip(text);
        return;
    }
    if (w->isWindow())
        w->setWindowTitle(text);
    else if (auto* label = qobject_cast<QLabel*>(w))
        label->setText(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(w))
        button->setText(text);
    else if (auto* frame = qobject_cast<QGroupBox*>(w))
        frame->setTitle(text);
}

} // namespace

bool SetControlText(QWidget* root, const QString& control, ControlProperty property, const QString& text) {
    if (control == QLatin1String("Channel(A)")) {
        const auto buttons = root->findChildren<QWidget*>(QStringLiteral("Channel"));
        for (QWidget* b : buttons)
            SetOn(b, property, text);
        return !buttons.isEmpty();
    }
    QWidget* w = root->objectName() == control ? root : root->findChild<QWidget*>(control);
    if (!w)
        return false;
    SetOn(w, property, text);
    return true;
}

std::span<const BuiltInText> MainWindowToolTips() {
    return ToolTips;
}

void ApplyBuiltInToolTips(QWidget* mainWindow) {
    for (const BuiltInText& t : ToolTips)
        SetControlText(mainWindow, QString::fromLatin1(t.control), ControlProperty::ToolTipText,
                       QString::fromUtf8(t.text));
}

} // namespace halvex

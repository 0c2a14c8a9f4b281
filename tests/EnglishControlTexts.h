// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <span>

namespace halvex::test {

// The English caption or tooltip of every control key, exactly as the operator's manual writes it, typos
// and double blanks included. A few texts are only described there; the program words those itself.
struct EnglishText {
    // The kind sets how strict `matches` is, from full equality through a prefix to mere presence.
    // The enum is unscoped inside the struct, so the table can write `EnglishText::Exact` without
    // naming `Match`. `Exact` comes first and so has the value zero: a row that gave only a key
    // would get `Exact` with a null `text`, and would then demand that the control shows nothing.
    enum Match {
        // Nothing is trimmed or folded before the comparison, so typos and spacing count. "Repeat
        // each  frequency set" with its two blanks is matched, while the same words with one blank
        // are not. Correcting the spelling in a table row therefore makes the check fail unless
        // the shown text changes with it.
        Exact,  // the text, character for character ("" for a control that shows none)
        // Used where the opening words are fixed but the example after them is free, as for
        // `ManualEntry.Label30.Caption`. The prefix includes its closing blank, so "Program Name.
        // Example:" followed directly by a word does not match.
        Starts, // the text begins with `text` and goes on with an example of the program's choosing
        // The rows of this kind carry a null `text`, because there is no wording to compare with.
        // Changing such a row to another kind means giving it a real string as well.
        Worded, // the program's own sentence: it only has to be there
    };
    // `matches` does not look at the key; it only says which control the row belongs to, so
    // pairing a row with the right shown text is up to the caller. Spelling matters when a key is
    // looked up by comparison: `ManualEntry.caption` has a small c where other rows have
    // `Caption`. The `ManualEntry.` prefix also separates controls that share a name:
    // `Label30.Caption` is "DDS Generators", while `ManualEntry.Label30.Caption` is the prompt for
    // a program name.
    const char* key; // as the language files spell it
    // This decides whether `text` is read at all and how, so the two have to be chosen together.
    // The table fills its rows by position (key, kind, text), which ties the order of these three
    // members to every row: a new member belongs after them, not between them.
    Match match;
    // A plain pointer to a string literal, which lives as long as the program, so nothing here is
    // owned or freed and the table can be `constexpr`. Long texts are written as several adjacent
    // literals that the language joins without adding anything. The blank at the end of a piece is
    // thus part of the text: without it, "with the same " and "user." would join as "sameuser.".
    const char* text;

    // Whether `shown` is what this key documents.
    bool matches(const QString& shown) const {
        // Each kind returns from its own case, so nothing falls through. The order of the cases
        // has no effect on the result.
        switch (match) {
        case Exact:
            // Each byte of `text` becomes one character, which suits the plain ASCII of the table.
            // A letter stored as two bytes in a UTF-8 source file would turn into two characters
            // here and no longer equal the shown one. For a row with "", both an empty and a null
            // `QString` pass, since Qt compares them as equal; a single blank does not.
            return shown == QString::fromLatin1(text);
        case Starts:
            // The second condition makes sure that something follows the prefix, because
            // `startsWith` alone also accepts the bare prefix. "Program Name. Example: " has 23
            // characters: shown by itself it gives 23 > 23 and fails, while with "Flu" after it 26
            // > 23 passes. Blanks after the prefix would count as a continuation too, as nothing
            // is trimmed here. `qstrlen` counts bytes, which equals the number of characters under
            // the Latin-1 conversion, and the cast gives both sides of the comparison the same
            // signed type.
            return shown.startsWith(QString::fromLatin1(text)) && shown.size() > qsizetype(qstrlen(text));
        case Worded:
            // `text` must stay unread in this case, since it is null in these rows. Trimming first
            // means that a tooltip made only of blanks or line breaks counts as absent, just like
            // an empty one, while any visible character is enough to pass.
            return !shown.trimmed().isEmpty();
        }
        // Reached only when `match` holds none of the three values above. A kind added to the enum
        // without its own case would end up here and match no text at all, so its rows would show
        // up as mismatches instead of passing unnoticed.
        return false;
    }
};

// Grouped by the window area of the control, in the language loader's order within each group.
inline constexpr EnglishText EnglishControlTexts[] = {
    {"ChannelIdentifier.Caption", EnglishText::Exact, "Channel Identifier"},
    {"ManualEntry.caption", EnglishText::Exact, "Manual Program Entry"},
    {"Frame1.Caption", EnglishText::Exact, "Channel Data"},
    {"Frame2.Caption", EnglishText::Exact, "Database"},
    {"Frame3.Caption", EnglishText::Exact, ""},
    {"Frame4.Caption", EnglishText::Exact, "Advanced Menu"},
    {"Frame5.Caption", EnglishText::Exact, "Waveform"},
    {"Frame6.Caption", EnglishText::Exact, "Program Options"},
    {"Channel(A).ToolTipText", EnglishText::Exact, "Click here to control this channel"},
    {"Command1.Caption", EnglishText::Exact, "Add Custom Frequency"},
    {"Command1.ToolTipText", EnglishText::Exact, "Create your own frequency set."},
    {"Command2.Caption", EnglishText::Exact, "Clear Search"},
    {"Command2.ToolTipText", EnglishText::Exact, "Clear the search text."},
    {"Command3.Caption", EnglishText::Exact, "Quit"},
    {"Command3.ToolTipText", EnglishText::Exact,
     "Exit the program. All channels will be stopped and settings saved."},
    {"Command10.Caption", EnglishText::Exact, "Advanced"},
    {"Command10.ToolTipText", EnglishText::Exact, "View / alter advanced options."},
    {"Label7.Caption", EnglishText::Exact, "Search"},
    {"List1.ToolTipText", EnglishText::Exact, "Double click to select a frequency set."},
    {"Text1.ToolTipText", EnglishText::Exact,
     "Enter what you are searching for. The search will begin automatically."},
    {"Check1.ToolTipText", EnglishText::Exact,
     "This is a large frequency set which has proven to work very well by many researchers."},
    {"Check2.ToolTipText", EnglishText::Exact, "Similar to the VEGA frequency set, developed in Russia."},
    {"Check3.ToolTipText", EnglishText::Exact,
     "These 'alternative' frequencies are for healing and balancing."},
    {"Check4.ToolTipText", EnglishText::Exact, "Similar to the BIO frequency set, developed in Russia."},
    {"Check5.ToolTipText", EnglishText::Worded, nullptr},
    {"Check7.ToolTipText", EnglishText::Worded, nullptr},
    {"Check8.ToolTipText", EnglishText::Worded, nullptr},
    {"Check9.ToolTipText", EnglishText::Exact, "These are frequencies that you enter manually."},
    {"Check10.ToolTipText", EnglishText::Exact, "This frequency set shows promise to heal very well."},
    {"Check11.ToolTipText", EnglishText::Exact,
     "These frequency sets are the best of the best with a proven track record. Use these if possible."},
    {"Command5.ToolTipText", EnglishText::Exact, "Clear all database selections."},
    {"Command18.ToolTipText", EnglishText::Exact, "Select all the available databases"},
    {"Command20.ToolTipText", EnglishText::Worded, nullptr},
    {"Label1.Caption", EnglishText::Exact, "CAFL"},
    {"Label2.Caption", EnglishText::Exact, "Bio"},
    {"Label4.Caption", EnglishText::Exact, "VEGA"},
    {"Label5.Caption", EnglishText::Exact, "KHZ"},
    {"Label16.Caption", EnglishText::Exact, "Ostra"},
    {"Label19.Caption", EnglishText::Exact, "ALT"},
    {"Label21.Caption", EnglishText::Exact, "TALO"},
    {"Label24.Caption", EnglishText::Exact, "Proven"},
    {"Label25.Caption", EnglishText::Exact, "Custom"},
    {"Label33.Caption", EnglishText::Exact, "Xtra"},
    {"Command5.Caption", EnglishText::Exact, "-"},
    {"Check6.ToolTipText", EnglishText::Exact,
     "Turn the output frequency on and off at a rate of 4 Hz. Good for plasma tube use."},
    {"Check13.ToolTipText", EnglishText::Exact,
     "Prevent duplicate frequencies (and their harmonics) from running on different channels with the same "
     "user."},
    {"Command6.Caption", EnglishText::Exact, "Plasma"},
    {"Command6.ToolTipText", EnglishText::Exact,
     "Use the default parameters for treating a person using a plasma tube like a phanotron."},
    {"Command9.Caption", EnglishText::Exact, "Contact"},
    {"Command9.ToolTipText", EnglishText::Exact,
     "Use the default parameters for treating a person using direct contact electrodes."},
    {"Command15.Caption", EnglishText::Exact, "Remote"},
    {"Command15.ToolTipText", EnglishText::Exact,
     "Use the default parameters for treating a person using a sample of their DNA."},
    {"Label8.Caption", EnglishText::Exact, "Apply"},
    {"Label10.Caption", EnglishText::Exact, "Repeat every frequency"},
    {"Label12.Caption", EnglishText::Exact, "Repeat each  frequency set"},
    {"Label14.Caption", EnglishText::Exact, "Repeat complete program"},
    {"Label29.Caption", EnglishText::Exact, "Optimize for"},
    {"Label36.Caption", EnglishText::Exact, "Skip Concurrent Duplicate Frequencies"},
    {"Label47.Caption", EnglishText::Exact, "4 Hz Gate"},
    {"Label49.Caption", EnglishText::Exact, "Duty Cycle"},
    {"Label52.Caption", EnglishText::Exact, "Frequency Multiplier"},
    {"Text2.ToolTipText", EnglishText::Exact, "This is the number of times each frequency is repeated"},
    {"Text3.ToolTipText", EnglishText::Exact, "The number of times each frequency set is repeated."},
    {"Text4.ToolTipText", EnglishText::Exact,
     "Loop the whole set of programs this number of times. Enter zero to repeat the program continuously."},
    {"Text11.ToolTipText", EnglishText::Exact,
     "The duty cycle is the ratio of on time to off time. Normal setting is 50%."},
    {"Text14.ToolTipText", EnglishText::Exact,
     "The programed frequencies will be multiplied by this value. Dafault value is 1."},
    {"Label26.Caption", EnglishText::Exact, "Square"},
    {"Label27.Caption", EnglishText::Exact, "Sine"},
    {"Label28.Caption", EnglishText::Exact, "Triangle"},
    {"Command4.ToolTipText", EnglishText::Exact, "Clear the Name(s)"},
    {"Command8.Caption", EnglishText::Exact, "Send Email"},
    {"Command8.ToolTipText", EnglishText::Exact, "Send the Notes to the Email recipient(s)"},
    {"Command19.ToolTipText", EnglishText::Exact, "Identify who is on each channel."},
    {"Command21.ToolTipText", EnglishText::Exact, "Clear the Notes"},
    {"Command22.ToolTipText", EnglishText::Exact, "Clear the treatment list"},
    {"Command23.ToolTipText", EnglishText::Exact, "Clear everything in this panel."},
    {"Command24.ToolTipText", EnglishText::Exact, "Clear the Email(s)"},
    {"Label32.Caption", EnglishText::Exact, "Name(s)"},
    {"Label34.Caption", EnglishText::Exact, "Email(s)"},
    {"Label35.Caption", EnglishText::Exact, "Notes"},
    {"List2.ToolTipText", EnglishText::Exact, "These are the selected programs. Double click to remove."},
    {"Text6.ToolTipText", EnglishText::Exact,
     "Enter the patient's notes here. This will be included in the email if an email address is entered."},
    {"Text7.ToolTipText", EnglishText::Exact, ""},
    {"Text13.ToolTipText", EnglishText::Exact,
     "If emails are entered here messages will be sent to each one. Enter multiple emails by seperating with "
     "a comma (,)"},
    {"Start.Caption", EnglishText::Exact, "Start"},
    {"Start.ToolTipText", EnglishText::Exact, "Start this channel"},
    {"Pause.Caption", EnglishText::Exact, "Pause"},
    {"Pause.ToolTipText", EnglishText::Exact, "Toggle the pause for this channel"},
    {"Hold.Caption", EnglishText::Exact, "Hold"},
    {"Hold.ToolTipText", EnglishText::Exact,
     "Toggle the hold for this channel. Hold means to freeze the program at it's current frequency."},
    {"Finish.Caption", EnglishText::Exact, "Stop"},
    {"Finish.ToolTipText", EnglishText::Exact, "Stop this channel"},
    {"Command7.ToolTipText", EnglishText::Exact,
     "Close this control box. The channel will continue running."},
    {"Command16.Caption", EnglishText::Exact, "Bioresonance Scan"},
    {"Command16.ToolTipText", EnglishText::Exact,
     "In the future this button will enable the user to diagnose what frequencies to apply."},
    {"Command25.Caption", EnglishText::Exact, "Erase Channel"},
    {"Command25.ToolTipText", EnglishText::Exact,
     "Permanently delete the channel contents if the channel is stopped. The channel can be loaded again "
     "later."},
    {"List7.ToolTipText", EnglishText::Exact,
     "These are the frequencies that are programmed. Double click to jump to a different frequency in the "
     "program"},
    {"List9.ToolTipText", EnglishText::Exact, ""},
    {"Text9.ToolTipText", EnglishText::Exact,
     "When this channel is stopped you can alter the duration of the current program step."},
    {"Command11.ToolTipText", EnglishText::Exact, "Close the Advanced Menu window"},
    {"Command12.Caption", EnglishText::Exact, "Reset Values"},
    {"Command12.ToolTipText", EnglishText::Exact, "Reset the debug counters and timers."},
    {"Command13.Caption", EnglishText::Exact, "Identify Ports"},
    {"Command13.ToolTipText", EnglishText::Exact,
     "The frequency generators will display their channel number. This will not affect channels that are "
     "currently running."},
    {"Command14.Caption", EnglishText::Exact, "Rescan Ports"},
    {"Command14.ToolTipText", EnglishText::Exact, "Scan for any newly connected frequency generators"},
    {"Command17.Caption", EnglishText::Exact, "Reload Database"},
    {"Command17.ToolTipText", EnglishText::Exact,
     "If the database is externally edited while Halvex is running the database must be reloaded by pressing "
     "this button."},
    {"Label9.Caption", EnglishText::Exact, "Command Sent"},
    {"Label20.Caption", EnglishText::Exact, "Channel"},
    {"Label30.Caption", EnglishText::Exact, "DDS Generators"},
    {"Label31.Caption", EnglishText::Exact, "Refresh Rate (Hz)"},
    {"Label39.Caption", EnglishText::Exact, "TimerConflicts"},
    {"Label40.Caption", EnglishText::Exact, "WriteConflicts"},
    {"List8.ToolTipText", EnglishText::Exact, "The devices detected on the USB port."},
    {"Text5.ToolTipText", EnglishText::Exact,
     "If you enter the number of frequency generators here Halvex will not ask questions when it starts."},
    {"Text8.ToolTipText", EnglishText::Exact,
     "The number of frequency changes per second. If gating is used the gating frequency will be 1/2 this "
     "frequency. If set too high the computer's USB port will not keep up. Default value is 8. The maximum "
     "value for a single UDB generator system is 66."},
    {"ManualEntry.Label30.Caption", EnglishText::Starts, "Program Name. Example: "},
    {"ManualEntry.Label31.Caption", EnglishText::Exact,
     "Frequencies seperated by commas. Example: "
     "618,20,255-256=10,440,663,667-669=15,778,1050,1550,2180,3672"},
    {"ManualEntry.Label32.Caption", EnglishText::Exact, "Dwell (duration in seconds)"},
    {"ManualEntry.Label36.Caption", EnglishText::Exact,
     "For any frequencies with a different dwell add an \"=\" and then the dwell in seconds. Example: "
     "2728=1800,2780=60"},
    {"ManualEntry.Label38.Caption", EnglishText::Exact, "Additional Notes"},
    {"ManualEntry.Label48.Caption", EnglishText::Exact,
     "Enter the name of the condition, pathogen, or parasite, then the frequencies and their durations "
     "(dwell times), in their respective fields. If you want to insert a rest period where no frequencies "
     "will be transmitted, simply use a frequency of zero (0). A rest period of one hour would be entered as "
     "0=3600. To enter a frequency sweep, input two frequencies separated by a hyphen (-). Here is an "
     "example of a custom program which includes two sweeps: 1604000-1607450=600,2128,2100-2000. This will "
     "sweep up from 1604000 Hz to 1607450 Hz over 10 minutes (600 seconds), then run at 2128 Hz for the "
     "default dwell time, then sweep down from 2100 Hz to 2000 Hz over the default dwell time."},
    {"ManualEntry.Text7.ToolTipText", EnglishText::Exact, "Give your program set a descriptive name."},
    {"ManualEntry.Text8.ToolTipText", EnglishText::Exact,
     "Enter the frequencies seperated by a comma. If you need a 30 minute pause in the program you can enter "
     "\"0=1800\". 1800 seconds are in 30 minutes."},
    {"ManualEntry.Text9.ToolTipText", EnglishText::Exact,
     "This is the default number of seconds you want each frequency to run."},
    {"ManualEntry.Text5.ToolTipText", EnglishText::Exact,
     "Enter a good description of what your custom program does here."},
};

} // namespace halvex::test

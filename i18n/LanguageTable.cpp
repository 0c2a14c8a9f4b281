// SPDX-License-Identifier: GPL-3.0-or-later
#include "i18n/LanguageTable.h"

#include <iterator>

namespace halvex {

namespace {

// Holds the program's own texts, each under a key, and lets a language file replace them one at a
// time. The entries below are the fixed English source; each LanguageTable copies them into its
// own texts_ when it is made, and from then on setText changes and text reads that copy only. A
// key's position is the same in the entries, in Keys() and in texts_, and indexOf turns a key into
// that position for all the other lookups. Texts with %1 or %2 are kept as they stand, since
// nothing here fills in the placeholders.
struct TableEntry {
    // The spelling that Keys() hands out and that parsed language entries carry. Lookups ignore
    // letter case, so two keys that differ only in case would clash: the later one could never be
    // found.
    const char* key;
    const char* english; // the built-in text, exactly as the shipped English file holds it
};

// One key a line, with its English text beside it; new keys go at the end.
constexpr TableEntry kEntries[] = {
    {"DefaultControlToolTipText", "Click here to control this channel."},
    {"MSG1", "Please wait for Halvex to load ..."},
    {"MSG2", "You are being treated with a frequency generator system developed by the makers of Halvex "
             "(see the documentation that came with the program)."},
    {"MSG3", "Please see the Halvex web site for the latest version."},
    {"MSG4", "Test Mode"},
    {"MSG5", "Running driver install ..."},
    {"MSG6", "Database Entries"},
    {"MSG7", "Total Run Time"},
    {"MSG8", "minutes"},
    {"MSG9", "Please wait while Halvex unloads ..."},
    {"MSG10", "Scanning USB ports ..."},
    {"MSG11", "Generators Found"},
    {"MSG12", "Scanning USB ports"},
    {"MSG13", "% completed."},
    {"MSG14", "Generators; Found"},
    {"MSG15", "Channel"},
    {"MSGBOX1TEXT", "Halvex is already running."},
    {"MSGBOX1TITLE", "Halvex"},
    {"MSGBOX2TEXT", "No Frequency Generators Detected. Do you want to check your driver installation?"},
    {"MSGBOX2TITLE", "Confirm Quit"},
    {"MSGBOX3TEXT", "has the invalid line"},
    {"MSGBOX3TITLE", "Error in Database"},
    {"MSGBOX4TEXT", "Please enter the email recipient(s)."},
    {"MSGBOX4TITLE", "No Email(s) entered"},
    {"MSGBOX5TEXT", "Please enter a message in the Notes box."},
    {"MSGBOX5TITLE", "No message entered"},
    {"MSGBOX6TEXT", "Are you sure you want to quit?"},
    {"MSGBOX6TITLE", "Confirm Quit"},
    {"MSGBOX7TEXT", "Frequency generator found. Search for more?"},
    {"MSGBOX7TITLE", "RAR Udiroziza Zevav"},
    {"MSGBOX8TEXT", "The current name does NOT match the previous name. Continue opening this channel?"},
    {"MSGBOX8TITLE", "Name has changed"},
    {"MSGBOX9TEXT", "No programs loaded. Please double click on the list to select the programs to run."},
    {"MSGBOX9TITLE", "Missing Data"},
    {"MSGBOX10TEXT", "The channel numbers are currently being displayed on all idle frequency generators. "
                     "Select OK to return system to normal."},
    {"MSGBOX10TITLE", "Halvex"},
    {"MSGBOX11TEXT", "Please use the 'Quit' button to exit."},
    {"MSGBOX11TITLE", "Error"},
    {"EmailNotSentTitle", "E-mail not sent"},
    {"EmailNotSentText", "The report could not be sent to"},
    {"PortNotOpenedText", "cannot be opened"},
    {"PortFailedText", "the port failed"},
    {"DriverNotStartedText", "The driver installer could not be started. On this system the adapter's driver "
                             "comes with the operating system; Halvex ends now."},
    {"CatalogueUnreadableText", "cannot be read"},
    {"CustomNotWrittenText", "The program could not be added to"},
    {"UnsupportedLanguageText", "Sorry, American is not supported at this stage."},
    {"UnsupportedLanguageTitle", "Unsupported Language"},
    {"ChannelFileNotWrittenText",
     "The channel file could not be saved. The channel runs the programs you selected, "
     "but they are not stored for this channel."},
    {"ChannelFileNotWrittenTitle", "Channel not saved"},
    {"FrequencyNotSentText", "Channel %1, step %2: too high, 0 Hz"},
    {"QuitMailWaitText", "Please wait while Halvex sends the last e-mail reports ..."},
    {"EmailRefusedText", "These addresses were refused because they hold a blank or a line break:"},
    {"ChannelDataNotWrittenText",
     "The names and e-mail addresses of the channels could not be saved in this file:"},
    {"QuitNotSavedText", "These files could not be saved; they keep what they held before:"},
    {"QuitNotSilencedText", "These generators could not be set to 0 Hz and may go on sending:"},
    {"PortOwnedText", "already used by channel"},
    {"PortAccessDeniedText", "permission refused"},
    {"SerialAccessText",
     "This user may not open these serial ports. Add the user to the group that owns the device (dialout "
     "on Debian), then log out and log in again:"},
    {"GeneratorGoneText", "generator not connected"},
    {"GeneratorBackText", "generator connected again"},
    {"GeneratorNoticeText",
     "A generator was unplugged or plugged back in. A channel without its generator goes on with its "
     "program; the generator is brought up to date as soon as it is back."},
    {"GeneratorNoticeTitle", "Generators"},
    {"StartNotConnectedText",
     "The generator of this channel is not connected. Plug it back in, then start the channel again."},
    {"OverviewTitle", "Bank overview"},
    {"OverviewChannelText", "Channel"},
    {"OverviewClientText", "Client"},
    {"OverviewStatusText", "Status"},
    {"OverviewStepText", "Step"},
    {"OverviewFrequencyText", "Frequency (Hz)"},
    {"OverviewLeftText", "Time left"},
    {"OverviewEndsText", "Ends at"},
    {"OverviewApplyText", "Apply"},
    {"OverviewFilterText", "Client:"},
    {"OverviewRepeatsText", "repeats"},
    {"OverviewNotConnectedText", "not connected"},
    {"OverviewGatedText", "%1 (gated)"},
    {"GraphRestText", "rest"},
    {"GraphStepText", "Step %1: %2, %3"},
    {"GraphGateText", "4 Hz gate"},
    {"GraphChooseText", "Choose a row to see its program."},
    {"ChannelStoppedText", "Stopped"},
    {"ChannelRunningText", "Running"},
    {"ChannelPausedText", "Paused"},
    {"ChannelHeldText", "Held"},
    {"ClearFieldText", "Clear %1"},
    {"ProgramListText", "Programs"},
    {"StepListText", "Steps"},
    {"ElapsedSecondsText", "Elapsed seconds"},
    {"LanguageText", "Language"},
    {"FilesFolderText", "Files in"},
    {"PortInUseText", "in use by another program"},
    {"PortsInUseText", "Another program is using these serial ports. Close it, then press Rescan Ports:"},
    {"DriverWithSystemText",
     "On this system the adapter's driver comes with the operating system. If a generator is plugged in but "
     "not found, add the user to the group that owns the device (dialout on Debian), then log out and log "
     "in again."},
    {"DriverNotFoundText", "The driver installer was not found:"},
    {"SimulatedBankText",
     "No generator found. To try the simulated bank, run this, then press Rescan Ports:"},
    {"SelectAllDatabasesText", "Select all databases"},
    {"ClearDatabasesText", "Clear all databases"},
    {"SendCustomSetsText", "Send the custom sets for review"},
    {"IdentifyChannelsText", "Who is on each channel"},
    {"CloseControlBoxText", "Close the control box"},
    {"CloseAdvancedMenuText", "Close the Advanced Menu"},
    {"CloseLanguagesText", "Close the language list"},
    {"SelectedProgramsText", "Selected programs"},
    {"GraphTitleText", "Program graph"},
    {"GraphSummaryText", "%1 steps, %2, %3"},
    {"IdentifierHeadingText", "These users are loaded on Halvex:"},
    {"CloseText", "Close"},
    {"CustomWriteText", "Write To File"},
    {"CustomCancelText", "Cancel"},
    {"CustomWriteTipText", "Add the program to the database"},
    {"CustomCancelTipText", "Exit without making any changes to the database"},
    // The buttons of the program's message boxes.
    {"OkButtonText", "OK"},
    {"YesButtonText", "Yes"},
    {"NoButtonText", "No"},
    {"CancelButtonText", "Cancel"},
    // Label47 as the refresh rate sets it: %1 is half the rate ("4 Hz Gate." at 8 ticks a second).
    {"GateLabelText", "%1 Hz Gate."},
    // The names of the Apply patterns, slot 0 to 27, as the Apply drop-down lists them.
    {"ApplyPattern0Text", "Frequencies Directly"},
    {"ApplyPattern1Text", "+-.02% Feathering"},
    {"ApplyPattern2Text", "+-.05% Feathering"},
    {"ApplyPattern3Text", ".02% 4 Stage Wobble"},
    {"ApplyPattern4Text", ".02% 8 Stage Wobble"},
    {"ApplyPattern5Text", ".05% 4 Stage Wobble"},
    {"ApplyPattern6Text", ".05% 8 Stage Wobble"},
    {"ApplyPattern7Text", "Octal Harmonics 2 Stage Wobble"},
    {"ApplyPattern8Text", "Octal Harmonics 4 Stage Wobble"},
    {"ApplyPattern9Text", "Octal Harmonics 6 Stage Wobble"},
    {"ApplyPattern10Text", "Octal Harmonics 8 Stage Wobble"},
    {"ApplyPattern11Text", "Octal Harmonics 10 Stage Wobble"},
    {"ApplyPattern12Text", "Octal Harmonics 12 Stage Wobble"},
    {"ApplyPattern13Text", "Odd Harmonics 2 Stage Wobble"},
    {"ApplyPattern14Text", "Odd Harmonics 4 Stage Wobble"},
    {"ApplyPattern15Text", "Odd Harmonics 6 Stage Wobble"},
    {"ApplyPattern16Text", "Odd Harmonics 8 Stage Wobble"},
    {"ApplyPattern17Text", "Odd Harmonics 10 Stage Wobble"},
    {"ApplyPattern18Text", "Odd Harmonics 12 Stage Wobble"},
    {"ApplyPattern19Text", "Fibonacci Series 3 Stage Wobble"},
    {"ApplyPattern20Text", "Fibonacci Series 5 Stage Wobble"},
    {"ApplyPattern21Text", "Fibonacci Series 7 Stage Wobble"},
    {"ApplyPattern22Text", "Fibonacci Series 9 Stage Wobble"},
    {"ApplyPattern23Text", "Fibonacci Series 11 Stage Wobble"},
    {"ApplyPattern24Text", "Fibonacci Series 13 Stage Wobble"},
    {"ApplyPattern25Text", "Fibonacci Series 15 Stage Wobble"},
    {"ApplyPattern26Text", "Natural Log 2 Step Wobble"},
    {"ApplyPattern27Text", "Natural Log 4 Step Wobble"},
};
// The array takes its size from its entries, while the loops below run to KeyCount. Were KeyCount
// larger, they would read past the end; were it smaller, the last keys would silently be missing.
// An entry added or removed therefore needs KeyCount changed with it. The check counts only: it
// notices neither a duplicate key nor a changed order.
static_assert(std::size(kEntries) == LanguageTable::KeyCount, "KeyCount must count the entries above");

} // namespace

// The language file parser uses positions in this array as its own: it collects the texts by
// index, then walks the array to list them. Its results thus follow the order of the entries
// above.
const std::array<const char*, LanguageTable::KeyCount>& LanguageTable::Keys() {
    // Built on the first call and kept until the program ends, so the reference returned stays
    // valid and later calls cost nothing. The language guarantees that this happens once even if
    // several threads make the first call together.
    static const std::array<const char*, KeyCount> keys = [] {
        std::array<const char*, KeyCount> k{};
        // Only the pointers are copied. They point at string literals, which live as long as the
        // program.
        for (std::size_t i = 0; i < KeyCount; ++i)
            k[i] = kEntries[i].key;
        return k;
    }();
    return keys;
}

// A new table is complete before any language file is read: every key has its English text, so a
// key that no file sets still shows something sensible.
LanguageTable::LanguageTable() {
    // The texts are decoded as UTF-8, so an entry may hold characters beyond ASCII. The keys are
    // compared as Latin-1 and should stay plain ASCII.
    for (std::size_t i = 0; i < KeyCount; ++i)
        texts_[i] = QString::fromUtf8(kEntries[i].english);
}

// Goes through the keys from the start and gives the position of the first match, or -1. "msg6"
// matches "MSG6" and gives 6, because DefaultControlToolTipText takes position 0. Callers must
// test for -1 before they index: cast to std::size_t it would become a huge number.
int LanguageTable::indexOf(QStringView key) {
    const auto& keys = Keys();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // The whole key has to match, not just its beginning, so "MSG1" does not stop at "MSG10"
        // or "MSGBOX1TEXT". Blanks are not trimmed: "MSG1 " is no key.
        if (key.compare(QLatin1StringView(keys[i]), Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

// Tells an unknown key from a known one whose text is empty, which the result of text() does not
// show when tested with isEmpty().
bool LanguageTable::isKey(QStringView key) {
    return indexOf(key) >= 0;
}

// Gives the text in force now: the English one until setText replaces it, then whatever was stored
// last. An unknown key gives a null string and no message, so a misspelt key shows up as a blank
// in the window.
QString LanguageTable::text(QStringView key) const {
    const int i = indexOf(key);
    return i < 0 ? QString() : texts_[std::size_t(i)];
}

// Stores the text as given, an empty one included. Keeping a message box's text when a file leaves
// it empty is the work of ApplyTableTexts, which skips such texts before it calls this; a direct
// caller gets no such protection.
bool LanguageTable::setText(QStringView key, const QString& text) {
    const int i = indexOf(key);
    // An unknown key changes nothing and adds nothing: the set of keys is fixed when the program
    // is built. ApplyTableTexts can ignore the result, because the parser takes its keys from
    // Keys().
    if (i < 0)
        return false;
    // Only this one text changes. After one language is loaded over another, keys the second file
    // lacks therefore still hold the first language's texts.
    texts_[std::size_t(i)] = text;
    return true;
}

// Reads the entries and not texts_, so the answer stays English whatever setText has stored.
// Passing it to setText puts a single key back to its English text. The function of the same name
// in ControlKeys.h answers for the control keys, which this table does not hold.
QString LanguageTable::BuiltInText(QStringView key) {
    const int i = indexOf(key);
    return i < 0 ? QString() : QString::fromUtf8(kEntries[std::size_t(i)].english);
}

} // namespace halvex

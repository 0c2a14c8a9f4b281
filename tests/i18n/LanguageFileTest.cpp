// SPDX-License-Identifier: GPL-3.0-or-later
#include "i18n/LanguageFile.h"

#include <gtest/gtest.h>

namespace halvex {
namespace {

// Checks how one line of a language file is cut into a key and a text, and how a file's lines
// become texts for the message table and for the controls. A table of sample lines goes through
// ParseEntryLine, one test per row. A second test gives a short mixed file to ParseLanguageFile
// and checks which list a text lands in, in what order, and with which window and control.
struct EntryCase {
    const char* name;
    const char* line;
    const char* key; // null: the line is no entry
    // Null together with the key; an empty string means a valid entry whose text is empty.
    const char* text;
};

// Lines are Windows-1252 in the files; the cases keep to ASCII so the literals read as written.
const EntryCase kEntryCases[] = {
    {"LowerCaseKey", R"(msg6 = "Database Entries")", "MSG6", "Database Entries"},
    {"MixedCaseControlKey", R"(channel(a).TOOLTIPTEXT = "Click")", "Channel(A).ToolTipText", "Click"},
    {"WindowCaptionKey", R"(MANUALENTRY.CAPTION = "Entry")", "ManualEntry.caption", "Entry"},
    {"TwoBlanksBeforeEquals", R"(MSG6  = "Database Entries")", nullptr, nullptr},
    {"NoBlankAfterEquals", R"(MSG6 ="Database Entries")", nullptr, nullptr},
    {"BlankBeforeKey", R"( MSG6 = "Database Entries")", nullptr, nullptr},
    {"TrailingBlankKeepsClosingQuote", R"(MSG6 = "Database Entries" )", "MSG6", R"(Database Entries")"},
    {"UnquotedTextLosesFirstAndLastLetter", "MSG8 = minutes", "MSG8", "inute"},
    {"EmptyQuotes", R"(Frame3.Caption = "")", "Frame3.Caption", ""},
    {"OneCharacterAfterSeparator", "MSG8 = x", nullptr, nullptr},
    {"NothingAfterSeparator", "MSG8 = ", nullptr, nullptr},
    {"ShorterKeyIsNotLongerKey", R"(MSG1 = "a")", "MSG1", "a"},
    {"LongerKeyIsNotShorterKey", R"(MSG10 = "b")", "MSG10", "b"},
    {"UnknownKey", R"(MSG16 = "x")", nullptr, nullptr},
    {"Comment", R"(; MSG6 = "x")", nullptr, nullptr},
    {"QuotesInsideText", R"(ManualEntry.Label36.Caption = "add an "=" then")", "ManualEntry.Label36.Caption",
     R"(add an "=" then)"},
    {"SeparatorInsideText", R"(MSG7 = "a = b")", "MSG7", "a = b"},
};

// GoogleTest finds this by the argument's type and prints the line itself in a failure, not the
// raw bytes of the struct.
void PrintTo(const EntryCase& c, std::ostream* os) {
    *os << c.line;
}

class EntryLine : public testing::TestWithParam<EntryCase> {};

// The text is what follows " = " without its first and last character, whatever they are:
// "minutes" gives "inute", two quotes give an empty text, and a lone "x" is too short to be an
// entry.
TEST_P(EntryLine, CutsTheTextByPosition) {
    const EntryCase& c = GetParam();
    const std::optional<LanguageEntry> entry = ParseEntryLine(QString::fromLatin1(c.line));
    if (!c.key) {
        // The message is built only when the check fails, that is when there is an entry, so an
        // empty optional is not dereferenced here.
        EXPECT_FALSE(entry) << "text: " << entry->text.toStdString();
        return;
    }
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->key, QString::fromLatin1(c.key));
    EXPECT_EQ(entry->text, QString::fromLatin1(c.text));
}

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Lines, EntryLine, testing::ValuesIn(kEntryCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Both spellings of MSG6 count as one key, so "second" replaces "first", and the line that is no
// entry drops out without stopping the rest.
TEST(LanguageFile, LaterLineWinsAndTextsComeInTheLoadersOrder) {
    const QStringList lines = {
        QStringLiteral("MSG6 = \"first\""),
        QStringLiteral("Frame1.Caption = \"Data\""),
        QStringLiteral("Channel(A).ToolTipText = \"Click\""),
        QStringLiteral("msg6 = \"second\""),
        QStringLiteral("ChannelIdentifier.Caption = \"Who\""),
        QStringLiteral("ManualEntry.Label30.Caption = \"Name\""),
        QStringLiteral("not an entry"),
    };
    const LanguageTexts texts = ParseLanguageFile(lines);

    ASSERT_EQ(texts.tableTexts.size(), 1);
    EXPECT_EQ(texts.tableTexts[0].key, QStringLiteral("MSG6"));
    EXPECT_EQ(texts.tableTexts[0].text, QStringLiteral("second"));

    struct Expected {
        const char* key;
        TextWindow window;
        TextTarget target;
        const char* control;
        const char* text;
    };
    // The order differs from the input: ChannelIdentifier.Caption stands fifth in the file but
    // comes first here. A key that names a window alone has an empty control name.
    const Expected expected[] = {
        {"ChannelIdentifier.Caption", TextWindow::ChannelIdentifier, TextTarget::Window, "", "Who"},
        {"Frame1.Caption", TextWindow::Main, TextTarget::Control, "Frame1", "Data"},
        {"Channel(A).ToolTipText", TextWindow::Main, TextTarget::ChannelButtons, "Channel", "Click"},
        {"ManualEntry.Label30.Caption", TextWindow::ManualEntry, TextTarget::Control, "Label30", "Name"},
    };
    // A differing size ends the test here, before the loop could index past the end of the list.
    ASSERT_EQ(texts.controlTexts.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const ControlText& t = texts.controlTexts[qsizetype(i)];
        SCOPED_TRACE(expected[i].key);
        EXPECT_STREQ(t.key->key, expected[i].key);
        EXPECT_EQ(t.key->window, expected[i].window);
        EXPECT_EQ(t.key->target, expected[i].target);
        EXPECT_STREQ(t.key->control, expected[i].control);
        EXPECT_EQ(t.text, QString::fromLatin1(expected[i].text));
    }
}

} // namespace
} // namespace halvex

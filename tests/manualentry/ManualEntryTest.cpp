// SPDX-License-Identifier: GPL-3.0-or-later
// The custom set window, driven as the operator drives it: typing into the fields, clicking the buttons
// and moving the focus, over a temporary working folder.
#include "ui/ManualEntry.h"
#include "i18n/LanguageTable.h"
#include "support/Dialogs.h"
#include "ui/WidgetColours.h"

#include "EnglishControlTexts.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <ostream>

namespace halvex::test {
namespace {

// Messages the test expects, each by its title and the pieces its text must hold (the system's reason
// for a failed write differs between platforms); any other message fails the test.
class ScriptedMessages : public Dialogs {
public:
    // Runs when the fixture that holds this object is destroyed, after the test body. Each entry
    // still in the script is a message that never came, so a test fails for silence as well as for
    // a wrong message.
    ~ScriptedMessages() override {
        for (const Expected& e : script_)
            ADD_FAILURE() << "expected message never shown: " << e.title.toStdString();
    }
    // Expectations are met in the order they are added, so this must be called before the action
    // that brings the message up.
    void expectTell(const QString& title, QStringList pieces) {
        script_.push_back({title, std::move(pieces)});
    }

    // Takes the front expectation off the script before comparing. A message with the wrong title
    // or text therefore uses up its entry, and the destructor does not report the same entry a
    // second time.
    void tell(const QString& text, const QString& title) override {
        // Leaves early because front() on an empty deque is undefined.
        if (script_.empty()) {
            ADD_FAILURE() << "unexpected message: " << title.toStdString() << " | " << text.toStdString();
            return;
        }
        const Expected e = script_.front();
        script_.pop_front();
        EXPECT_EQ(title, e.title);
        for (const QString& piece : e.pieces)
            EXPECT_TRUE(text.contains(piece)) << text.toStdString() << " lacks " << piece.toStdString();
    }
    // Questions cannot be scripted: any question fails the test, and the false returned lets the
    // calling code run on to its end.
    bool ask(const QString& text, const QString& title) override {
        ADD_FAILURE() << "unexpected question: " << title.toStdString() << " | " << text.toStdString();
        return false;
    }

private:
    struct Expected {
        QString title;
        QStringList pieces;
    };
    std::deque<Expected> script_;
};

const QColor LightRed(255, 192, 192);
const QColor White(255, 255, 255);

// Reads the colour from the palette's Base role, the background of an entry field, so the check
// needs no painted pixels.
QColor FieldColour(const QLineEdit* field) {
    return field->palette().color(QPalette::Base);
}

// The window over a stand-in for the main window, which the operator opens it from.
class ManualEntryTest : public ::testing::Test {
public:
    void SetUp() override {
        mainWindow.resize(800, 600);
        mainWindow.show();
        // A fatal assertion inside a helper only leaves the helper; this wrapper makes it end
        // SetUp too.
        ASSERT_NO_FATAL_FAILURE(ActivateMainWindow());
    }
    // Activation arrives through the event loop, so the helper waits for it instead of reading the
    // state straight after the call.
    void ActivateMainWindow() {
        mainWindow.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&mainWindow));
    }
    // Waits until the window is active, because hasFocus() is true only for a widget in the active
    // window and the focus checks and Type depend on it.
    void Open() {
        entry.Open();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&entry));
    }

    // Clicks into the field and types its new text over the old one, one key at a time.
    static void Type(QLineEdit* field, const QString& typed) {
        // The click is what gives the field the focus, as it does for the operator, so whatever
        // the window does on entering a field happens here too.
        QTest::mouseClick(field, Qt::LeftButton);
        ASSERT_TRUE(field->hasFocus()) << field->objectName().toStdString();
        // Selecting everything first makes the result independent of where the click put the
        // cursor. Without it, typing 90 into the dwell would mix with the 180 already there. An
        // empty new text simply leaves the field emptied.
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, typed);
        ASSERT_EQ(field->text(), typed);
    }
    // Fills the description last, which leaves the focus outside the three fields whose colours
    // the tests check.
    void TypeSet(const CustomSet& set) {
        Type(entry.nameField(), set.name);
        Type(entry.frequenciesField(), set.frequencies);
        Type(entry.dwellField(), set.dwell);
        Type(entry.descriptionField(), set.description);
    }
    void Click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    QString CustomPath() const { return folder.filePath(QStringLiteral("custom.csv")); }
    // Gives an empty array for a missing file as well as for an empty one, so tests that must know
    // that nothing was created ask QFile::exists instead. The file is opened without text mode,
    // which keeps \r\n visible to the comparisons.
    QByteArray CustomFile() const {
        QFile file(CustomPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // White is expected for the name too, although a newly built window shows it light red:
    // clearing does not bring back the starting colour.
    void ExpectCleared() const {
        EXPECT_EQ(entry.typed(), CustomSet{}); // empty texts and the dwell "180"
        for (const QLineEdit* field : {entry.nameField(), entry.frequenciesField(), entry.dwellField()})
            EXPECT_EQ(FieldColour(field), White) << field->objectName().toStdString();
    }

    QWidget mainWindow;
    QTemporaryDir folder;
    ScriptedMessages dialogs;
    int reloads = 0;
    QByteArray fileAtReload; // what custom.csv held when the reload ran
    // Declared last because its initialiser uses folder and dialogs and its callback writes
    // reloads and fileAtReload. Members are destroyed in reverse order, so the window goes before
    // the things it was given.
    ManualEntry entry{folder.path(),
                      [this] {
                          ++reloads;
                          fileAtReload = CustomFile();
                      },
                      dialogs};
};

TEST_F(ManualEntryTest, IsItsOwnWindowWithItsBuiltInTexts) {
    EXPECT_EQ(entry.objectName(), QStringLiteral("ManualEntry"));
    EXPECT_TRUE(entry.isWindow());
    EXPECT_FALSE(entry.isModal());
    // Until a language file is read, the window shows its English texts.
    int applied = 0;
    // Walks the shared table of English texts and picks this window's entries by the first part of
    // the key. Two parts name the window title; three name a control by its object name and then
    // the property to compare.
    for (const EnglishText& e : EnglishControlTexts) {
        const QStringList parts = QString::fromLatin1(e.key).split(u'.');
        if (parts.first() != u"ManualEntry")
            continue;
        SCOPED_TRACE(e.key);
        ++applied;
        if (parts.size() == 2) {
            EXPECT_TRUE(e.matches(entry.windowTitle())) << entry.windowTitle().toStdString();
            continue;
        }
        const auto* control = entry.findChild<QWidget*>(parts[1]);
        ASSERT_NE(control, nullptr);
        // Tooltips can be read from any widget; every other property is taken as the text of a
        // label.
        const QString shown =
            parts[2] == u"ToolTipText" ? control->toolTip() : qobject_cast<const QLabel*>(control)->text();
        EXPECT_TRUE(e.matches(shown)) << shown.toStdString();
    }
    // Without this, a change of the key's first part would skip every entry and the loop would
    // pass having compared nothing.
    EXPECT_GT(applied, 0);
    EXPECT_EQ(entry.writeButton()->text(), QStringLiteral("Write To File"));
    EXPECT_EQ(entry.writeButton()->toolTip(), QStringLiteral("Add the program to the database"));
    EXPECT_EQ(entry.cancelButton()->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(entry.cancelButton()->toolTip(),
              QStringLiteral("Exit without making any changes to the database"));
    Rgb cancelColour;
    ASSERT_TRUE(ButtonColour(entry.cancelButton(), &cancelColour));
    EXPECT_EQ(cancelColour, colours::LightRed);
    EXPECT_EQ(entry.dwellField()->text(), QStringLiteral("180"));
}

TEST_F(ManualEntryTest, NameStartsLightRedAndOpeningPutsTheFocusThereTurningItWhite) {
    EXPECT_EQ(FieldColour(entry.nameField()), LightRed);
    EXPECT_EQ(FieldColour(entry.frequenciesField()), White);
    EXPECT_EQ(FieldColour(entry.dwellField()), White);
    Open();
    EXPECT_TRUE(entry.nameField()->hasFocus());
    EXPECT_EQ(FieldColour(entry.nameField()), White);
}

// One set and the exact bytes it must leave in the file. The title becomes part of the test's
// name, so it must be unique and hold no blanks or punctuation.
struct AcceptedCase {
    const char* title;
    CustomSet typed;
    const char* line;
};

// The line holds name, CUST, an empty column, description, frequencies, two empty columns and
// dwell. Name, description and frequencies stand in quotes, so the comma in "x, y" stays inside
// its column; the dwell has no quotes and goes out as typed, 90s included.
const AcceptedCase kAccepted[] = {
    {"EmptyDescription",
     {"My set", "727,787=60", "180", ""},
     "\"My set\",CUST,,\"\",\"727,787=60\",,,180\r\n"},
    {"DwellWithALetterWrittenAsTyped",
     {"Ninety", "440", "90s", "d"},
     "\"Ninety\",CUST,,\"d\",\"440\",,,90s\r\n"},
    {"AnyCharactersInTheFrequencies",
     {"Odd", "a;b 7", "1", "x, y"},
     "\"Odd\",CUST,,\"x, y\",\"a;b 7\",,,1\r\n"},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// struct; otherwise failures print the parameter as raw bytes.
void PrintTo(const AcceptedCase& c, std::ostream* os) {
    *os << c.title;
}

class AcceptedSets : public ManualEntryTest, public ::testing::WithParamInterface<AcceptedCase> {};

TEST_P(AcceptedSets, WriteAppendsOneLineThenClearsReloadsOnceAndHides) {
    Open();
    TypeSet(GetParam().typed);
    Click(entry.writeButton());
    const QByteArray line = GetParam().line;
    EXPECT_EQ(CustomFile(), line);
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(fileAtReload, line) << "the reload runs after the line is on disk";
    EXPECT_FALSE(entry.isVisible());
    ExpectCleared();
}

INSTANTIATE_TEST_SUITE_P(ManualEntry, AcceptedSets, ::testing::ValuesIn(kAccepted),
                         [](const auto& info) { return std::string(info.param.title); });

TEST_F(ManualEntryTest, QuotesAndAsterisksAreCleanedAndShownBeforeTheWindowHides) {
    Open();
    // Collects every change, each key typed included, so only the last two entries matter: the
    // cleaned name, then the empty text of the clearing.
    QStringList nameShown;
    QObject::connect(entry.nameField(), &QLineEdit::textChanged,
                     [&](const QString& t) { nameShown.append(t); });
    TypeSet({"My \"big\" *set*", "*727*,\"787\"", "60", "say \"hi\"*"});
    Click(entry.writeButton());
    EXPECT_EQ(CustomFile(), QByteArray("\"My big set\",CUST,,\"say hi\",\"727,787\",,,60\r\n"));
    // Guards the mid() below, which would otherwise start at a negative position.
    ASSERT_GE(nameShown.size(), 2);
    EXPECT_EQ(nameShown.mid(nameShown.size() - 2), (QStringList{"My big set", ""}))
        << "the cleaned name stands in the field before the fields are cleared";
    EXPECT_FALSE(entry.isVisible());
}

// Replaces the field's whole content through the clipboard. Unlike Type it does not compare the
// result, because the field may alter what is pasted.
void Paste(QLineEdit* field, const QString& text) {
    QApplication::clipboard()->setText(text);
    field->setFocus(Qt::OtherFocusReason);
    field->selectAll();
    field->paste();
}

// A line break ends an item of the frequencies as a comma does; in the other fields it is a blank.
TEST_F(ManualEntryTest, PastedLineBreaksSeparateFrequenciesAndBecomeBlanksElsewhere) {
    Open();
    Paste(entry.nameField(), "Two\r\nlines");
    Paste(entry.frequenciesField(), "100\r\n200\n300\r400");
    Paste(entry.dwellField(), "60\r\n");
    Paste(entry.descriptionField(), "first line\rsecond line");
    // \r\n counts as one break, not two: 100\r\n200 gives 100,200 with no empty item between. The
    // break after 60 becomes a trailing blank, which the dwell keeps, and the set is still
    // accepted and written with it.
    EXPECT_EQ(entry.typed(), (CustomSet{"Two lines", "100,200,300,400", "60 ", "first line second line"}));
    Click(entry.writeButton());
    EXPECT_EQ(CustomFile(), QByteArray("\"Two lines\",CUST,,\"first line second line\",\"100,200,300,400\",,,"
                                       "60 \r\n"));
}

TEST_F(ManualEntryTest, AColumnPastedIntoTheFrequenciesJoinsTheItemsTypedAroundIt) {
    Open();
    QLineEdit* field = entry.frequenciesField();
    Type(field, "727,");
    QApplication::clipboard()->setText("100\r\n200\r\n");
    // Pastes at the cursor, behind "727,"; the Paste helper would select and replace that text.
    // The break after 200 turns into the comma that separates it from the 787 typed next.
    field->paste();
    QTest::keyClicks(field, "787");
    EXPECT_EQ(field->text(), "727,100,200,787") << "typing goes on behind what was pasted";
}

TEST_F(ManualEntryTest, AppendsToTheCustomFileWhateverTheCaseOfItsName) {
    QFile existing(folder.filePath(QStringLiteral("Custom.CSV")));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("\"Old\",CUST,,\"\",\"1\",,,180\r\n");
    // Closing flushes the old line to disk before the window appends to the file.
    existing.close();
    Open();
    TypeSet({"New", "2", "180", ""});
    Click(entry.writeButton());
    ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
    EXPECT_EQ(existing.readAll(),
              QByteArray("\"Old\",CUST,,\"\",\"1\",,,180\r\n\"New\",CUST,,\"\",\"2\",,,180\r\n"));
    // One entry with its old spelling shows that no second custom.csv was created beside it.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"Custom.CSV"});
}

struct RefusedCase {
    const char* title;
    CustomSet typed;
    const char* marked; // the one field that turns light red
};

// The checks run name, frequencies, dwell and stop at the first failure, so three bad fields mark
// only Text7. A comma or quote in the dwell is refused because that column is written without
// quotes; "ninety" is refused although "90s" passes.
const RefusedCase kRefused[] = {
    {"NoName", {"", "727", "180", ""}, "Text7"},
    {"NoFrequencies", {"Name", "", "180", ""}, "Text8"},
    {"NoDwell", {"Name", "727", "", ""}, "Text9"},
    {"DwellZero", {"Name", "727", "0", ""}, "Text9"},
    {"DwellLetters", {"Name", "727", "ninety", ""}, "Text9"},
    {"DwellWithAComma", {"Name", "727", "90,5", ""}, "Text9"},
    {"DwellWithAQuote", {"Name", "727", "90\"", ""}, "Text9"},
    {"OnlyTheFirstFailureIsMarked", {"", "", "0", ""}, "Text7"},
};

void PrintTo(const RefusedCase& c, std::ostream* os) {
    *os << c.title;
}

class RefusedSets : public ManualEntryTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedSets, MarkOneFieldWriteNothingAndStayOpen) {
    const RefusedCase& c = GetParam();
    Open();
    TypeSet(c.typed);
    Click(entry.writeButton());
    // Looks at all three fields, so a second mark fails the test as surely as a missing one.
    for (QLineEdit* field : {entry.nameField(), entry.frequenciesField(), entry.dwellField()})
        EXPECT_EQ(FieldColour(field), field->objectName() == QLatin1String(c.marked) ? LightRed : White)
            << field->objectName().toStdString();
    EXPECT_FALSE(QFile::exists(CustomPath()));
    EXPECT_EQ(reloads, 0);
    EXPECT_TRUE(entry.isVisible());
    EXPECT_EQ(entry.typed(), c.typed) << "the fields keep what was typed";

    // Going back into the marked field to correct it takes the normal colour again.
    auto* marked = entry.findChild<QLineEdit*>(QString::fromLatin1(c.marked));
    // The focus was elsewhere until now, so this click really enters the field.
    QTest::mouseClick(marked, Qt::LeftButton);
    EXPECT_EQ(FieldColour(marked), White);
}

INSTANTIATE_TEST_SUITE_P(ManualEntry, RefusedSets, ::testing::ValuesIn(kRefused),
                         [](const auto& info) { return std::string(info.param.title); });

TEST_F(ManualEntryTest, CancelWritesNothingClearsReloadsAndHides) {
    Open();
    // The zero dwell makes the first click a refusal, so Cancel has a mark to remove as well as
    // texts. The single reload counted below is Cancel's own, since a refused write runs none.
    TypeSet({"Name", "727", "0", "notes"});
    Click(entry.writeButton()); // refused: the dwell is marked
    ASSERT_EQ(FieldColour(entry.dwellField()), LightRed);
    Click(entry.cancelButton());
    EXPECT_FALSE(QFile::exists(CustomPath()));
    EXPECT_EQ(reloads, 1);
    EXPECT_FALSE(entry.isVisible());
    ExpectCleared();
}

TEST_F(ManualEntryTest, TypedTextsSurviveAClosedWindowUntilWriteClearsThem) {
    Open();
    TypeSet({"Half done", "727", "90", "later"});
    entry.close(); // the window's close box
    Open();
    EXPECT_EQ(entry.typed(), (CustomSet{"Half done", "727", "90", "later"}));

    // The set kept from before is written without retyping, so it must be complete and valid.
    Click(entry.writeButton());
    ASSERT_FALSE(entry.isVisible());
    ASSERT_NO_FATAL_FAILURE(ActivateMainWindow()); // where the operator clicks "Add Custom Frequency"
    Open();
    EXPECT_EQ(entry.typed(), CustomSet{});
    EXPECT_EQ(entry.dwellField()->text(), QStringLiteral("180"));
    // The focus returns to the name at every opening, wherever it stood when the window was
    // hidden.
    EXPECT_TRUE(entry.nameField()->hasFocus());
}

TEST_F(ManualEntryTest, AFileThatCannotBeWrittenKeepsTheTypedSetAndTellsWhy) {
    // A folder where the file should be: no append can open it, whoever runs the test.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("custom.csv")));
    LanguageTable texts; // the message's words follow the language the window was given
    texts.setText(u"CustomNotWrittenText", QStringLiteral("Das Programm konnte nicht aufgenommen werden in"));
    entry.setLanguage(texts);
    // Expects the translated words, one blank and the path with the platform's separators; the
    // system's reason may follow in any wording.
    dialogs.expectTell(QStringLiteral("Manual Program Entry"),
                       {QStringLiteral("Das Programm konnte nicht aufgenommen werden in ") +
                        QDir::toNativeSeparators(CustomPath())});
    Open();
    TypeSet({"My *set*", "727", "180", "notes"});
    Click(entry.writeButton());
    EXPECT_EQ(reloads, 0);
    EXPECT_TRUE(entry.isVisible());
    // Cleaning comes before the attempt to write, so the kept name has already lost its asterisks,
    // while nothing is cleared and the operator can try again.
    EXPECT_EQ(entry.typed(), (CustomSet{"My set", "727", "180", "notes"}));
}

} // namespace
} // namespace halvex::test

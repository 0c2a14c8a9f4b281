// SPDX-License-Identifier: GPL-3.0-or-later
#include "SessionFixture.h"

#include "engine/ChannelControl.h"
#include "generator/GeneratorModel.h"
#include "i18n/LanguageList.h"
#include "i18n/Messages.h"
#include "support/ProgramInfo.h"
#include "ui/AdvancedMenu.h"
#include "ui/ClientPanel.h"
#include "ui/DatabasePanel.h"
#include "ui/SplashWindow.h"
#include "ui/WindowRecords.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

namespace halvex::test {
namespace {

using SessionStart = SessionFixture;

// These are the English texts. A test that quits in another language must take the expected texts
// from the session instead.
const QString kQuit = "Are you sure you want to quit?";
const QString kQuitTitle = "Confirm Quit";

// The result is null when no child has both this object name and this type, and the callers
// dereference it unchecked, so a renamed widget ends the test with a crash.
template <class W> W* Named(Session& s, const char* name) {
    return s.window().findChild<W*>(name);
}

TEST_F(SessionStart, FindsTheGeneratorsAndQuitsSavingAndSilencing) {
    OpenBank({1, 2});
    // Text5 matches the number of ports opened, and no search question is expected from Start.
    WriteConfig({"Text5=2"});
    auto session = MakeSession();
    ASSERT_TRUE(session->Start());
    EXPECT_EQ(Received(1, 1), QStringList{"bf000000000"});
    // isVisibleTo asks whether the button would show if the window did, so the result does not
    // depend on the window being on the screen. Two open ports mean that the first two buttons
    // show and the third does not.
    EXPECT_TRUE(session->window().channelButton(0)->isVisibleTo(&session->window()));
    EXPECT_TRUE(session->window().channelButton(1)->isVisibleTo(&session->window()));
    EXPECT_FALSE(session->window().channelButton(2)->isVisibleTo(&session->window()));
    EXPECT_EQ(session->window().channelToolTip(0), "Click here to control this channel.");
    EXPECT_TRUE(session->timer().isEnabled());
    // The interval is 1000 ms divided by the rate in Text8. Nothing sets the rate here, so it is
    // the default: 1000 / 8 = 125.
    EXPECT_EQ(session->timer().intervalMs(), 125);
    EXPECT_FALSE(session->window().splash().isVisible());

    // A refused question must leave the session running, so the same session can be asked to quit
    // a second time.
    dialogs.expectAsk(kQuit, kQuitTitle, false);
    EXPECT_FALSE(session->Quit());
    dialogs.expectAsk(kQuit, kQuitTitle, true);
    EXPECT_TRUE(session->Quit());
    // The file held a single record before the start, so forty line ends show that Quit wrote the
    // whole configuration anew.
    EXPECT_EQ(FileBytes("HalvexConfig.txt").count("\r\n"), 40);
    EXPECT_TRUE(
        FileBytes("HalvexConfig.txt").startsWith("\"VersionNumber=1.24a 19200 baud\"\r\n\"FileDateTime="));
    EXPECT_EQ(FileBytes("ChannelData.txt").count("\r\n"), 254);
    // One of the two equal texts belongs to the start, as seen on port 1 above; the other is the
    // silencing sent by the accepted quit. The refused quit in between must add none.
    EXPECT_EQ(Received(2, 2), QStringList({"bf000000000", "bf000000000"}));
}

// Installed without the driver installer beside it (as from the package), Yes says what to do instead
// and the program runs on as on No, its device list saying how to start the simulated bank. With the
// installer there, Yes starts it and the program ends without saving.
TEST_F(SessionStart, NoGeneratorOffersTheDriverInstaller) {
    const QString installer = dir.filePath(GeneratorModels().front()->driverInstallerPath());
    const QString bank = QStringLiteral("/opt/halvex/halvex-gensim");
    for (const bool installerThere : {false, true}) {
        if (installerThere) {
            ASSERT_TRUE(QDir().mkpath(QFileInfo(installer).path()));
            ASSERT_EQ(WriteTextLines(installer, {"installer"}), FileError::None);
        }
        launcher.starts = true;
        for (const bool yes : {false, true}) {
            SCOPED_TRACE((installerThere ? "installer there, " : "no installer, ") +
                         std::string(yes ? "Yes" : "No"));
            QFile::remove(dir.filePath("HalvexConfig.txt"));
            launcher.started.clear();
            auto session = MakeSession();
            session->setSimulatedBank(bank);
            dialogs.expectAsk(
                "No Frequency Generators Detected. Do you want to check your driver installation?",
                "Confirm Quit", yes);
            const bool ends = yes && installerThere;
            if (yes && !installerThere)
                dialogs.expectTell(
                    "On this system the adapter's driver comes with the operating system. If a "
                    "generator is plugged in but not found, add the user to the group that owns "
                    "the device (dialout on Debian), then log out and log in again.",
                    "Confirm Quit");
            EXPECT_EQ(session->Start(), !ends);
            EXPECT_TRUE(dialogs.done());
            if (ends) {
                ASSERT_EQ(launcher.started.size(), 1);
                EXPECT_TRUE(launcher.started[0].endsWith("PL2303_Prolific_DriverInstaller_v1.8.0.exe"));
                EXPECT_FALSE(QFile::exists(dir.filePath("HalvexConfig.txt"))); // nothing saved
                continue;
            }
            EXPECT_TRUE(launcher.started.isEmpty());
            for (int i = 0; i < ChannelCount; ++i)
                ASSERT_FALSE(session->window().channelButton(i)->isVisibleTo(&session->window()));
            EXPECT_TRUE(session->timer().isEnabled());
            QListWidget* list = Named<QListWidget>(*session, "List8");
            ASSERT_GE(list->count(), 2);
            EXPECT_EQ(list->item(list->count() - 2)->text(),
                      "No generator found. To try the simulated bank, run this, then press Rescan Ports:");
            EXPECT_EQ(list->item(list->count() - 1)->text(),
                      "cd " + dir.path() + " && " + bank + " --dir . --ports 1-8 --log gensim.log");
        }
    }
}

// With a generator, or with no simulated bank installed, the device list holds no such lines.
TEST_F(SessionStart, TheSimulatedBankIsNamedOnlyWhenThereIsNoGeneratorAndABankToStart) {
    for (const bool generator : {false, true}) {
        SCOPED_TRACE(generator ? "a generator" : "no bank to start");
        if (generator) {
            OpenBank({1});
            WriteConfig({"Text5=1"});
        } else {
            dialogs.expectAsk(
                "No Frequency Generators Detected. Do you want to check your driver installation?",
                "Confirm Quit", false);
        }
        auto session = MakeSession();
        if (generator)
            session->setSimulatedBank("/opt/halvex/halvex-gensim");
        ASSERT_TRUE(session->Start());
        EXPECT_TRUE(dialogs.done());
        QListWidget* list = Named<QListWidget>(*session, "List8");
        for (int row = 0; row < list->count(); ++row)
            EXPECT_FALSE(list->item(row)->text().contains("simulated bank"))
                << list->item(row)->text().toStdString();
    }
}

TEST_F(SessionStart, ASecondCopyIsRefusedInTheConfiguredLanguage) {
    // This plays the part of another copy already running.
    guard.free = false;
    WriteConfig({"Option10=True"}); // Deutsch
    auto session = MakeSession();
    // The expected texts are read straight from the file, so the check does not lean on the
    // session's own choice and loading of the language.
    QFile german(dir.filePath("Languages/Deutsch.txt"));
    ASSERT_TRUE(german.exists());
    LanguageTable deutsch;
    // The German file's own texts for the box.
    for (const QString& line : ReadTextLines(german.fileName()).lines) {
        if (line.startsWith("MSGBOX1TEXT") || line.startsWith("MSGBOX1TITLE")) {
            // The key runs up to the first space and the text lies between the first quote and the
            // last character, which must be the closing quote. For MSGBOX1TEXT "abc" the quote is
            // at 12 and the size is 17, so mid(13, 3) gives abc.
            const qsizetype q = line.indexOf('"');
            deutsch.setText(line.left(line.indexOf(' ')), line.mid(q + 1, line.size() - q - 2));
        }
    }
    dialogs.expectTell(deutsch.text(u"MSGBOX1TEXT"), deutsch.text(u"MSGBOX1TITLE"));
    EXPECT_FALSE(session->Start());
    // If the German text equalled the English one, the dialog expected above could not show which
    // language was used.
    EXPECT_NE(deutsch.text(u"MSGBOX1TEXT"), "Halvex is already running.");
}

// The first session changes controls of several kinds and quits; a second one in the same folder
// must show the same state. The scope destroys the first before the second is made, so what is
// restored comes from the files.
TEST_F(SessionStart, AQuitWrittenConfigurationRestoresEveryControl) {
    OpenBank({1});
    WriteConfig({"Text5=1"});
    {
        auto first = MakeSession();
        ASSERT_TRUE(first->Start());
        Named<QCheckBox>(*first, "Check2")->setChecked(false);
        Named<QCheckBox>(*first, "Check13")->setChecked(true);
        Named<QCheckBox>(*first, "Check6")->setChecked(true);
        Named<QRadioButton>(*first, "Option2")->setChecked(true);
        // A simulated click is used because setChecked emits toggled but not clicked, while the
        // operator's choice of a language is a real click. The German panel title below confirms
        // that it took effect.
        QTest::mouseClick(Named<QRadioButton>(*first, "Option10"), Qt::LeftButton); // Deutsch
        Named<QLineEdit>(*first, "Text2")->setText("3");
        Named<QLineEdit>(*first, "Text3")->setText("2");
        Named<QLineEdit>(*first, "Text4")->setText("1");
        Named<QLineEdit>(*first, "Text8")->setText("12");
        Named<QLineEdit>(*first, "Text11")->setText("40");
        Named<QLineEdit>(*first, "Text14")->setText("2");
        Named<QComboBox>(*first, "Combo2")->setCurrentIndex(5);
        EXPECT_EQ(first->window().clientPanel()->title(), "Kanaldaten");
        // The question now comes in German, so the expected texts are taken from the session's
        // current table; kQuit would not match.
        dialogs.expectAsk(first->texts().text(u"MSGBOX6TEXT"), first->texts().text(u"MSGBOX6TITLE"), true);
        ASSERT_TRUE(first->Quit());
    }
    auto second = MakeSession();
    ASSERT_TRUE(second->Start());
    EXPECT_FALSE(Named<QCheckBox>(*second, "Check2")->isChecked());
    // Check1 was not touched, which shows that clearing Check2 did not spill over to its
    // neighbour.
    EXPECT_TRUE(Named<QCheckBox>(*second, "Check1")->isChecked());
    EXPECT_TRUE(Named<QCheckBox>(*second, "Check13")->isChecked());
    EXPECT_TRUE(Named<QCheckBox>(*second, "Check6")->isChecked());
    EXPECT_TRUE(Named<QRadioButton>(*second, "Option2")->isChecked());
    // Restoring Option2 must also release Option1, the waveform selected by default.
    EXPECT_FALSE(Named<QRadioButton>(*second, "Option1")->isChecked());
    EXPECT_TRUE(Named<QRadioButton>(*second, "Option10")->isChecked());
    EXPECT_EQ(second->window().clientPanel()->title(), "Kanaldaten");
    EXPECT_EQ(Named<QLineEdit>(*second, "Text2")->text(), "3");
    EXPECT_EQ(Named<QLineEdit>(*second, "Text3")->text(), "2");
    EXPECT_EQ(Named<QLineEdit>(*second, "Text4")->text(), "1");
    // Text5 was not edited in the first session: its value came from the configuration and had to
    // survive being read and written again.
    EXPECT_EQ(Named<QLineEdit>(*second, "Text5")->text(), "1");
    EXPECT_EQ(Named<QLineEdit>(*second, "Text8")->text(), "12");
    // The restored rate must reach the timer as well as the field: 1000 / 12 = 83.3, cut to 83 ms.
    EXPECT_EQ(second->timer().intervalMs(), 83);
    EXPECT_EQ(Named<QLineEdit>(*second, "Text11")->text(), "40");
    EXPECT_EQ(Named<QLineEdit>(*second, "Text14")->text(), "2");
    EXPECT_EQ(Named<QComboBox>(*second, "Combo2")->currentIndex(), 5);
}

// "False" clears a waveform button: with all three cleared, no waveform is selected after reading, and a
// waveform record that is neither True nor False changes nothing.
TEST_F(SessionStart, TheWaveformRecordsCanLeaveNoWaveformSelected) {
    OpenBank({1});
    const struct {
        QStringList records;
        std::array<bool, 3> checked; // Option1 (Square), Option2 (Sine), Option3 (Triangle)
        Waveform waveform;           // what a channel file and the run log then take
    } cases[] = {
        {{"Option1=False", "Option2=False", "Option3=False"}, {false, false, false}, Waveform::None},
        {{"Option2=True", "Option1=False", "Option3=False"}, {false, true, false}, Waveform::Sine},
        {{"Option1=false", "Option2=FALSE", "Option3=no"}, {true, false, false}, Waveform::Square},
        {{"Option3=True", "Option3=False"}, {false, false, false}, Waveform::None},
        {{"Option3=True"}, {false, false, true}, Waveform::Triangle},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.records.front().toStdString());
        QStringList records = c.records;
        records.append("Text5=1");
        WriteConfig(records);
        auto session = MakeSession();
        ASSERT_TRUE(session->Start());
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(Named<QRadioButton>(*session, ("Option" + std::to_string(i + 1)).c_str())->isChecked(),
                      c.checked[std::size_t(i)])
                << "Option" << i + 1;
        EXPECT_EQ(
            ChannelOptionsFromWindow(session->window(), session->browsing().selection()).options.waveform,
            c.waveform);
        dialogs.expectAsk(kQuit, kQuitTitle, true);
        ASSERT_TRUE(session->Quit());
    }
}

TEST_F(SessionStart, TheOptionDefaultsRunOnlyWhenAConfigurationWasRead) {
    OpenBank({1});
    {
        // Zeros in a configuration that was read are replaced: Text3 becomes 4 and Text8 becomes
        // 0.125, which gives 1000 / 0.125 = 8000 ms.
        WriteConfig({"Text3=0", "Text5=1", "Text8=0"});
        auto session = MakeSession();
        ASSERT_TRUE(session->Start());
        EXPECT_EQ(Named<QLineEdit>(*session, "Text3")->text(), "4");
        EXPECT_EQ(Named<QLineEdit>(*session, "Text8")->text(), "0.125");
        EXPECT_EQ(session->timer().intervalMs(), 8000);
    }
    // With no file to read, that replacement does not run, so Text3 keeps the window's initial 1
    // rather than 4.
    QFile::remove(dir.filePath("HalvexConfig.txt"));
    auto session = MakeSession();
    // Without a configuration, the one port found leads to this question; answering no lets Start
    // go on with that port.
    dialogs.expectAsk("Frequency generator found. Search for more?", "RAR Udiroziza Zevav", false);
    ASSERT_TRUE(session->Start());
    EXPECT_EQ(Named<QLineEdit>(*session, "Text3")->text(), "1");
    EXPECT_TRUE(Named<QRadioButton>(*session, "Option1")->isChecked());
    EXPECT_EQ(Named<QComboBox>(*session, "Combo2")->currentIndex(), 0);
}

// A keyboard user passes through the empty generator count on the way to the refresh rate: the count
// stays "no number given", so the next start still asks about more generators and finds them all.
TEST_F(SessionStart, TabbingThroughAnEmptyGeneratorCountKeepsItEmptyForTheNextStart) {
    OpenBank({1, 2});
    const QString more = "Frequency generator found. Search for more?";
    const QString moreTitle = "RAR Udiroziza Zevav";
    {
        auto session = MakeSession();
        dialogs.expectAsk(more, moreTitle, true);
        ASSERT_TRUE(session->Start());
        MainWindow& window = session->window();
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        QTest::mouseClick(Named<QPushButton>(*session, "Command10"), Qt::LeftButton); // Advanced
        auto* count = Named<QLineEdit>(*session, "Text5");
        ASSERT_TRUE(count->text().isEmpty());
        count->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(count, Qt::Key_Backtab); // to the control before it, then Tab through it
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_TRUE(count->hasFocus());
        QTest::keyClick(count, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), Named<QLineEdit>(*session, "Text8"));
        EXPECT_TRUE(count->text().isEmpty());
        dialogs.expectAsk(kQuit, kQuitTitle, true);
        ASSERT_TRUE(session->Quit());
    }
    EXPECT_TRUE(FileBytes("HalvexConfig.txt").contains("\"Text5=\"\r\n"));
    auto session = MakeSession();
    dialogs.expectAsk(more, moreTitle, true);
    ASSERT_TRUE(session->Start());
    EXPECT_TRUE(session->window().channelButton(1)->isVisibleTo(&session->window()));
}

// The working folder is made unchangeable (chattr +i) for the Quit, as a read-only or full disk would.
class ImmutableFolder {
public:
    explicit ImmutableFolder(QString path) : path_(std::move(path)) {
        // execute returns the exit code, or a negative value when the tool cannot be started, so a
        // missing chattr, a lack of rights and an unsupporting file system all end in ok_ being
        // false. On a folder the flag stops entries from being added, renamed or removed.
        ok_ = QProcess::execute("chattr", {"+i", path_}) == 0;
    }
    // The flag must be cleared before the temporary folder is deleted, or its files could not be
    // removed. Doing it in the destructor covers an early return from the test too; a flag that
    // was not set is left alone.
    ~ImmutableFolder() {
        if (ok_)
            QProcess::execute("chattr", {"-i", path_});
    }
    bool ok() const { return ok_; }

private:
    QString path_;
    bool ok_ = false;
};

TEST_F(SessionStart, AQuitThatCannotWriteStillEndsAndKeepsTheOldFiles) {
    OpenBank({1});
    WriteConfig({"Text5=1", "Text8=12"});
    ASSERT_EQ(WriteTextLines(dir.filePath("ChannelData.txt"), {"Ann", "ann@example.org"}), FileError::None);
    const QByteArray config = FileBytes("HalvexConfig.txt");
    const QByteArray channels = FileBytes("ChannelData.txt");
    auto session = MakeSession();
    ASSERT_TRUE(session->Start());
    Named<QLineEdit>(*session, "Text8")->setText("20");
    {
        ImmutableFolder frozen(dir.path());
        if (!frozen.ok())
            GTEST_SKIP() << "this file system or user cannot make a folder unchangeable";
        dialogs.expectAsk(kQuit, kQuitTitle, true);
        // The operator is told which files keep what they held, before the program ends.
        dialogs.expectTell("These files could not be saved; they keep what they held before:\n\n" +
                               QDir::toNativeSeparators(dir.filePath("HalvexConfig.txt")) + "\n" +
                               QDir::toNativeSeparators(dir.filePath("ChannelData.txt")),
                           MainWindowCaption());
        EXPECT_TRUE(session->Quit());
        EXPECT_TRUE(dialogs.done());
    }
    EXPECT_EQ(FileBytes("HalvexConfig.txt"), config);
    EXPECT_EQ(FileBytes("ChannelData.txt"), channels);
    EXPECT_EQ(Received(1, 2), QStringList({"bf000000000", "bf000000000"})); // silenced all the same
}

TEST_F(SessionStart, TheHiddenLanguageOptionFallsBackToEnglish) {
    OpenBank({1});
    WriteConfig({"Option18=True", "Text5=1"});
    auto session = MakeSession();
    // The message appears inside Start, so it has to be scripted beforehand.
    dialogs.expectTell("Sorry, American is not supported at this stage.", "Unsupported Language");
    ASSERT_TRUE(session->Start());
    // Option4 is English. The unsupported choice must be released as well, or the window would
    // show a language that is not in use.
    EXPECT_TRUE(Named<QRadioButton>(*session, "Option4")->isChecked());
    EXPECT_FALSE(Named<QRadioButton>(*session, "Option18")->isChecked());
    EXPECT_EQ(session->window().clientPanel()->title(), "Channel Data");
}

TEST_F(SessionStart, AnotherLanguageKeepsTheCatalogueListed) {
    OpenBank({1});
    WriteConfig({"Option10=True", "Text5=1"});
    auto session = MakeSession();
    ASSERT_TRUE(session->Start());
    EXPECT_EQ(session->browsing().browserList().lineCount(), 2);
    EXPECT_EQ(session->window().databasePanel()->list()->model()->rowCount(), 2);
    QTest::mouseClick(Named<QRadioButton>(*session, "Option5"), Qt::LeftButton); // French, as the operator
    EXPECT_EQ(session->window().databasePanel()->list()->model()->rowCount(), 2);
}

TEST_F(SessionStart, TheGateLabelKeepsTheRatesFrequencyInTheChosenLanguage) {
    OpenBank({1});
    WriteConfig({"Text5=1", "Text8=10"});
    auto session = MakeSession();
    ASSERT_TRUE(session->Start());
    QLabel* gate = Named<QLabel>(*session, "Label47");
    EXPECT_EQ(gate->text(), "5 Hz Gate.");
    // Not the language file's caption of Label47, which names the default rate's 4 Hz.
    for (const auto& [option, shown] : {std::pair{"Option10", "5-Hz-Taktung"}, {"Option4", "5 Hz Gate."}}) {
        QTest::mouseClick(Named<QRadioButton>(*session, option), Qt::LeftButton);
        EXPECT_EQ(gate->text(), QString::fromUtf8(shown)) << option;
    }
    EXPECT_EQ(session->window().clientPanel()->title(), "Channel Data") << "the language was not switched";
}

TEST_F(SessionStart, WithoutALanguageFileTheMessagesSpeakEnglish) {
    // The folder is removed before the session is made, so no language file is there to load and
    // the texts must come from the program itself.
    ASSERT_TRUE(QDir(dir.filePath("Languages")).removeRecursively());
    auto session = MakeSession();
    dialogs.expectAsk("No Frequency Generators Detected. Do you want to check your driver installation?",
                      "Confirm Quit", false);
    ASSERT_TRUE(session->Start());
    dialogs.expectAsk(kQuit, kQuitTitle, false);
    EXPECT_FALSE(session->Quit());
    // The catalogue is still read without any language: two entries are counted.
    EXPECT_EQ(Named<QLabel>(*session, "Label3")->text(), "Database Entries: 2");
}

// A line about a failed port names the channel in the operator's language; it must be readable in the
// device list without scrolling, in every shipped language.
TEST_F(SessionStart, PortLinesFitTheDeviceListInEveryLanguage) {
    OpenBank({1});
    WriteConfig({"Text5=1"});
    auto session = MakeSession();
    ASSERT_TRUE(session->Start());
    session->window().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&session->window()));
    QTest::mouseClick(Named<QPushButton>(*session, "Command10"), Qt::LeftButton); // the Advanced menu
    QListWidget* list = Named<QListWidget>(*session, "List8");
    ASSERT_TRUE(list->isVisible());
    // Room for the text beside a vertical scroll bar, less the item's own margins.
    const int room =
        list->width() - 2 * list->frameWidth() - list->verticalScrollBar()->sizeHint().width() - 8;
    ASSERT_GT(room, 200);
    const QFontMetrics metrics(list->font());
    for (int option = EnglishOption; option < EnglishOption + LanguageRowCount; ++option) {
        session->LoadLanguageOption(option);
        for (const char16_t* key : {u"PortNotOpenedText", u"PortFailedText", u"PortAccessDeniedText",
                                    u"PortInUseText", u"GeneratorGoneText", u"GeneratorBackText"}) {
            const QString line = ChannelPortLine(session->texts(), 127, key);
            EXPECT_LE(metrics.horizontalAdvance(line), room) << line.toStdString();
        }
        const QString owned = ChannelOwnedLine(session->texts(), 127, 126);
        EXPECT_LE(metrics.horizontalAdvance(owned), room) << owned.toStdString();
    }
}

// When a logout begins, the desktop session asks the program to save; the operator may still cancel
// the logout. The close box must stay refused after that, and only the session's real end (the
// application quit it sends) may close the window, which then ends the program.
TEST_F(SessionStart, OnlyTheEndOfTheDesktopSessionClosesTheWindow) {
    for (const bool saveRequested : {false, true}) {
        SCOPED_TRACE(saveRequested ? "after a save request" : "without a save request");
        // Each pass takes a new session, because a window that has been told of a save request
        // behaves differently afterwards.
        auto session = MakeSession();
        dialogs.expectAsk("No Frequency Generators Detected. Do you want to check your driver installation?",
                          "Confirm Quit", false);
        ASSERT_TRUE(session->Start());
        MainWindow& window = session->window();
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        bool ended = false;
        // The signal is recorded separately from the window's visibility, since closing the window
        // must also end the program.
        QObject::connect(session.get(), &Session::ended, [&] { ended = true; });

        if (saveRequested)
            window.SessionSaveRequested(); // and the logout is cancelled
        // The refusal is the same in both passes: a save request alone does not open the close
        // box.
        dialogs.expectTell("Please use the 'Quit' button to exit.", "Error");
        EXPECT_FALSE(window.close());
        EXPECT_TRUE(window.isVisible());
        EXPECT_FALSE(ended);

        // The session ends: the platform asks the application to quit, which closes every window. Without
        // a save request before it, that is no session end and the window refuses it as it refuses the
        // close box.
        if (!saveRequested)
            dialogs.expectTell("Please use the 'Quit' button to exit.", "Error");
        // This timer ends the loop with code 1. After a save request it is a safety net of five
        // seconds; without one the quit is refused, so the timer is the expected way out and 300
        // ms is enough.
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        guard.start(saveRequested ? 5000 : 300);
        // The event is posted from inside the running loop, because a quit handled before exec()
        // would have no loop to end.
        QTimer::singleShot(0, [] { QCoreApplication::postEvent(qApp, new QEvent(QEvent::Quit)); });
        // Zero means that the quit itself ended the loop, one that the timer had to.
        EXPECT_EQ(QCoreApplication::exec(), saveRequested ? 0 : 1);
        EXPECT_EQ(window.isVisible(), !saveRequested);
        EXPECT_EQ(ended, saveRequested);
        EXPECT_EQ(session->timer().isEnabled(), !saveRequested);
        // Checked in each pass, so a message missing from the first cannot go unnoticed until the
        // second.
        EXPECT_TRUE(dialogs.done());
    }
}

// The desktop session ends while a channel runs: its generator and every other one is set to 0 Hz,
// and nothing is saved.
TEST_F(SessionStart, TheEndOfTheDesktopSessionSilencesTheGeneratorsAndSavesNothing) {
    OpenBank({1, 2});
    WriteConfig({"Text5=2"});
    const QByteArray config = FileBytes("HalvexConfig.txt");
    auto session = MakeSession();
    ASSERT_TRUE(session->Start());
    session->window().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&session->window()));
    ChannelEngine& engine = session->engine();
    LoadStepTable(engine, 0, {"1000;100"});
    ASSERT_TRUE(StartChannel(engine, 0, "1"));
    engine.Tick();
    ASSERT_TRUE(RunEventsUntil([&] { return sim.generator(1).frequencyHz == 1000; }, 2000));
    const qint64 sentToTwo = sim.lineCount(2);

    session->window().SessionSaveRequested();
    // As in the program, which ends by itself rather than when its last window closes.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    guard.start(5000);
    QTimer::singleShot(0, [] { QCoreApplication::postEvent(qApp, new QEvent(QEvent::Quit)); });
    const int exited = QCoreApplication::exec();
    QGuiApplication::setQuitOnLastWindowClosed(true);
    ASSERT_EQ(exited, 0);
    EXPECT_TRUE(session->hasEnded());
    EXPECT_TRUE(RunEventsUntil([&] { return sim.generator(1).frequencyHz == 0; }, 2000));
    EXPECT_TRUE(sim.waitForLines(2, sentToTwo + 1, 2000));
    EXPECT_EQ(Received(2, sentToTwo + 1).last(), "bf000000000");
    EXPECT_EQ(FileBytes("HalvexConfig.txt"), config);
    EXPECT_FALSE(QFile::exists(dir.filePath("ChannelData.txt")));
}

// Quit stops the watch for pulled adapters while it asks; answered No, the watch runs again.
TEST_F(SessionStart, ACancelledQuitWatchesForPulledAdaptersAgain) {
    OpenBank({1});
    WriteConfig({"Text5=1"});
    auto session = MakeSession();
    ASSERT_TRUE(session->Start());
    dialogs.expectAsk(kQuit, kQuitTitle, false);
    ASSERT_FALSE(session->Quit());
    sim.unplug(1);
    EXPECT_TRUE(RunEventsUntil([&] { return session->engine().bank().generatorGone(0); },
                               4 * GeneratorDiscovery::WatchIntervalMs));
}

// The splash of Quit and the one of the driver installer are on the screen, with their text, before
// the saving or the installer begins (nothing else would paint them: the program ends right after).
TEST_F(SessionStart, TheQuitAndInstallerSplashesArePaintedBeforeTheirWork) {
    {
        // No generator: the driver question comes, and the installer is there to run.
        const QString installer = dir.filePath(GeneratorModels().front()->driverInstallerPath());
        ASSERT_TRUE(QDir().mkpath(QFileInfo(installer).path()));
        ASSERT_EQ(WriteTextLines(installer, {"installer"}), FileError::None);
        auto session = MakeSession();
        SplashPaints paints(session->window().splash(), [&] { return !launcher.started.isEmpty(); });
        dialogs.expectAsk("No Frequency Generators Detected. Do you want to check your driver installation?",
                          "Confirm Quit", true);
        dialogs.expectTell(
            "The driver installer could not be started. On this system the adapter's driver "
            "comes with the operating system; Halvex ends now.\n" +
                QDir::toNativeSeparators(dir.filePath(GeneratorModels().front()->driverInstallerPath())),
            "Confirm Quit");
        ASSERT_FALSE(session->Start());
        EXPECT_TRUE(paints.painted.contains(qMakePair(QString("Running driver install ..."), false)))
            << paints.painted.size() << " paints";
    }
    {
        OpenBank({1});
        WriteConfig({"Text5=1"});
        const QByteArray config = FileBytes("HalvexConfig.txt");
        auto session = MakeSession();
        ASSERT_TRUE(session->Start());
        // The offscreen screen draws a window the moment it is shown, where a desktop's window system
        // exposes it later; a splash already up with another text needs the same drawing as a new one.
        session->window().splash().ShowStatus("Scanning USB ports ...");
        QCoreApplication::processEvents();
        SplashPaints paints(session->window().splash(),
                            [&] { return FileBytes("HalvexConfig.txt") != config; });
        dialogs.expectAsk(kQuit, kQuitTitle, true);
        ASSERT_TRUE(session->Quit());
        ASSERT_FALSE(paints.painted.isEmpty());
        EXPECT_EQ(paints.painted.front(), qMakePair(QString("Please wait while Halvex unloads ..."), false));
    }
}

// The bank is found beside the program (a build) or in the package's libexec folder, and only as a
// program that can run.
TEST(SimulatedBank, IsFoundBesideTheProgramOrInItsLibexecFolder) {
    QTemporaryDir root;
    const auto place = [&](const QString& path, bool executable) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(root.filePath(path)).path()));
        ASSERT_EQ(WriteTextLines(root.filePath(path), {"#!/bin/sh"}), FileError::None);
        QFile::setPermissions(root.filePath(path),
                              executable ? QFile::ReadOwner | QFile::ExeOwner : QFile::ReadOwner);
    };
    place("build/bin/halvex-gensim", true);
    place("usr/libexec/halvex/halvex-gensim", true);
    place("old/bin/halvex-gensim", false);
    QDir().mkpath(root.filePath("usr/bin"));
    EXPECT_EQ(SimulatedBankProgram(root.filePath("build/bin")), root.filePath("build/bin/halvex-gensim"));
    EXPECT_EQ(SimulatedBankProgram(root.filePath("usr/bin")),
              root.filePath("usr/libexec/halvex/halvex-gensim"));
    EXPECT_EQ(SimulatedBankProgram(root.filePath("old/bin")), "");
    EXPECT_EQ(SimulatedBankProgram(root.path()), "");
}

// The command can be pasted into a shell as it stands, whatever the folder is called.
TEST(SimulatedBank, TheCommandQuotesWhatTheShellWouldRead) {
    const QString tail = QStringLiteral(" --dir . --ports 1-8 --log gensim.log");
    const std::pair<const char*, const char*> cases[] = {
        {"/home/ana/.local/share/halvex", "/home/ana/.local/share/halvex"},
        {"/home/ana/My files", "'/home/ana/My files'"},
        {"/home/ana/it's $HOME", "'/home/ana/it'\\''s $HOME'"},
        {"/srv/a;b", "'/srv/a;b'"},
    };
    for (const auto& [folder, word] : cases)
        EXPECT_EQ(SimulatedBankCommand("/usr/libexec/halvex/halvex-gensim", folder),
                  QStringLiteral("cd ") + word + " && /usr/libexec/halvex/halvex-gensim" + tail)
            << folder;
    EXPECT_EQ(SimulatedBankCommand("/opt/my bank/halvex-gensim", "/w"),
              "cd /w && '/opt/my bank/halvex-gensim'" + tail);
}

} // namespace
} // namespace halvex::test

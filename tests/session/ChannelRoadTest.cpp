// SPDX-License-Identifier: GPL-3.0-or-later
#include "SessionFixture.h"

#include "engine/ChannelControl.h"
#include "generator/GeneratorBank.h"
#include "i18n/LanguageFile.h"
#include "i18n/LanguageList.h"
#include "i18n/LanguageTable.h"
#include "reporting/SendmailService.h"
#include "ui/BankOverviewWindow.h"
#include "ui/ClientPanel.h"
#include "ui/ControlBox.h"
#include "ui/DatabasePanel.h"
#include "ui/LanguagePanel.h"
#include "ui/ManualEntry.h"
#include "ui/ProgramGraphView.h"

#include <QApplication>
#include <QBrush>
#include <QDir>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStringListModel>
#include <QTableView>
#include <QTest>

namespace halvex::test {
namespace {

// A started session on one simulated generator, its timer stopped so the test drives every tick.
class ChannelRoad : public SessionFixture {
public:
    void SetUp() override {
        OpenBank({1});
        WriteConfig({"Text5=1"});
        session = MakeSession();
        ASSERT_TRUE(session->Start());
        session->timer().setEnabled(false);
        session->window().show();
        Received(1, 1); // the 0 Hz of discovery
    }

    MainWindow& window() { return session->window(); }
    Browsing& browsing() { return session->browsing(); }
    QPushButton* BoxButton(const char* name) { return window().controlBox()->findChild<QPushButton*>(name); }

    void DoubleClickLine(int line) {
        QListView* view = window().databasePanel()->list();
        const QRect r = view->visualRect(view->model()->index(line, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, r.center());
    }
    void Type(const char* field, const QString& text) {
        auto* edit = window().findChild<QLineEdit*>(field);
        edit->clear();
        QTest::keyClicks(edit, text);
    }
    // Types the client's names and addresses and clicks channel button 1, answering Yes to the name
    // question that a new name brings.
    void LoadChannelOne(const QString& names, const QString& emails) {
        Type("Text7", names);
        Type("Text13", emails);
        dialogs.expectAsk("The current name does NOT match the previous name. Continue opening this channel?",
                          "Name has changed", true);
        QTest::mouseClick(window().channelButton(0), Qt::LeftButton);
    }
    // The custom set window that "Add Custom Frequency" opened; nullptr when none is there.
    static ManualEntry* OpenedCustomEntry() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "ManualEntry")
                return qobject_cast<ManualEntry*>(w);
        return nullptr;
    }
    void Ticks(int n) {
        for (int t = 0; t < n; ++t) {
            session->engine().Tick();
            if (t % 50 == 0)
                QCoreApplication::processEvents();
        }
        QCoreApplication::processEvents();
    }
    QStringList LogLines() {
        return QString::fromLatin1(FileBytes("Halvex.log")).split("\r\n", Qt::SkipEmptyParts);
    }

    std::unique_ptr<Session> session;
};

// A language chosen while the program runs gives every channel button its words, in place of the default
// text; the channel's first load then keeps them instead of naming the programs.
TEST_F(ChannelRoad, TheLanguagesButtonWordsStayThroughAChannelLoad) {
    const QString german = "Hier klicken, um diesen Kanal zu steuern";
    QTest::mouseClick(window().languagePanel()->findChild<QRadioButton*>("Option10"), Qt::LeftButton);
    ASSERT_EQ(window().channelToolTip(0), german);
    DoubleClickLine(0);
    QTest::mouseClick(window().channelButton(0), Qt::LeftButton);
    ASSERT_TRUE(window().controlBox()->isVisible());
    EXPECT_EQ(window().channelToolTip(0), german);
}

TEST_F(ChannelRoad, FromTheCatalogueToARunningGenerator) {
    DoubleClickLine(0); // "Test pair": 727,787=60 with a default dwell of 180
    ASSERT_EQ(browsing().selection().steps, QStringList({"727;180", "787;60"}));
    LoadChannelOne("Ann Lee", "ann@example.org, bo@example.org");
    ASSERT_TRUE(window().controlBox()->isVisible());
    EXPECT_EQ(window().controlBox()->title(), "  Channel 1 (Ann Lee)  ");
    EXPECT_EQ(window().channelToolTip(0), "Ann Lee");
    EXPECT_FALSE(window().findChild<QWidget*>("Frame2")->isEnabled()); // inputs locked
    EXPECT_TRUE(QFile::exists(dir.filePath("CH1.txt")));

    QTest::mouseClick(BoxButton("Start"), Qt::LeftButton);
    EXPECT_EQ(session->engine().channels[0].status, Running);
    ASSERT_EQ(mail.sent.size(), 2u);
    EXPECT_TRUE(mail.sent[0].body.contains("Your treatment programs are:\r\nTest pair"));
    Ticks(1);
    EXPECT_EQ(Received(1, 4), QStringList({"bf000000000", "bw2", "bd50", "bf000072700"}));
    Ticks(180 * 8);
    EXPECT_EQ(Received(1, 5).last(), "bf000078700");

    QTest::mouseClick(BoxButton("Finish"), Qt::LeftButton);
    EXPECT_EQ(Received(1, 6).last(), "bf000000000");
    EXPECT_EQ(mail.sent.back().body, "Your remote treatment program has stopped.\r\n");
    const QStringList log = LogLines();
    EXPECT_TRUE(log.first().startsWith(
        "Ann Lee (ann@example.org, bo@example.org) 22/12/2026 13:45:07 USB Channel 1"));
    EXPECT_TRUE(
        log.contains("Ann Lee (ann@example.org, bo@example.org) 22/12/2026 13:45:07 USB Channel 1 Started"));
    EXPECT_TRUE(log.last().endsWith("USB Channel 1 Stopped"));
    EXPECT_EQ(FileBytes("ChannelData.txt").left(42), "Ann Lee\r\nann@example.org, bo@example.org\r\n");
}

// Quit shortly after a Start whose report goes to three recipients through a slow mail program: Quit
// waits for the reports a bounded time, with the splash saying so and no generator sent its frequency
// again, and every report it could not wait for stands in Email.log as not sent, in the form of any
// other undelivered report.
TEST_F(ChannelRoad, QuitWaitsForTheReportsStillBeingSentAndLogsTheRest) {
    session.reset(); // each case runs a session of its own on the real mail component
    const QString delivered = dir.filePath("delivered");
    ASSERT_TRUE(QDir().mkpath(delivered));
    // Keeps each message under its recipient's name; ann's goes at once, the others take the seconds
    // written in the file "slow".
    const QString program = dir.filePath("slow-sendmail");
    QFile script(program);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(QString("#!/bin/sh\n"
                         "m=$(cat)\n"
                         "to=$(printf '%s\\n' \"$m\" | sed -n 's/^To: //p' | tr -d '\\r')\n"
                         "case \"$to\" in ann@*) ;; *) sleep $(cat '%1') ;; esac\n"
                         "printf '%s' \"$m\" > '%2'/\"$to\"\n")
                     .arg(dir.filePath("slow"), delivered)
                     .toLocal8Bit());
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    const struct {
        const char* slow;
        int waitMs; // 0: the program's own
        QStringList delivered;
        QStringList notSent;
    } cases[] = {
        {"1", 0, {"ann@example.org", "bo@example.org", "cy@example.org"}, {}},
        {"30", 1000, {"ann@example.org"}, {"bo@example.org", "cy@example.org"}}, // bo's running, cy's queued
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slow);
        for (const char* name : {"Email.log", "ChannelData.txt", "CH1.txt"})
            QFile::remove(dir.filePath(name));
        for (const QString& name : QDir(delivered).entryList(QDir::Files))
            QFile::remove(QDir(delivered).filePath(name));
        QFile slow(dir.filePath("slow"));
        ASSERT_TRUE(slow.open(QIODevice::WriteOnly | QIODevice::Truncate));
        slow.write(c.slow);
        slow.close();

        SendmailService sendmail(program);
        session = MakeSession(sendmail);
        ASSERT_TRUE(session->Start());
        if (c.waitMs)
            session->setMailWaitMs(c.waitMs);
        window().show();
        DoubleClickLine(1); // a sweep: every tick sends a new frequency, none of them 0 Hz
        LoadChannelOne("Ann Lee", "ann@example.org, bo@example.org, cy@example.org");
        QTest::mouseClick(BoxButton("Start"), Qt::LeftButton);
        ASSERT_EQ(sendmail.pending(), 3);
        const float before = session->engine().channels[0].elapsed;
        QTest::qWait(300); // the scheduler runs the channel meanwhile
        ASSERT_GT(session->engine().channels[0].elapsed, before);

        SplashPaints paints(window().splash(), [] { return false; });
        dialogs.expectAsk("Are you sure you want to quit?", "Confirm Quit", true);
        QElapsedTimer quitting;
        quitting.start();
        ASSERT_TRUE(session->Quit());
        EXPECT_LT(quitting.elapsed(), Session::DefaultMailWaitMs + 2000);
        EXPECT_EQ(sendmail.pending(), 0);
        EXPECT_TRUE(paints.painted.contains(
            qMakePair(QString("Please wait while Halvex sends the last e-mail reports ..."), false)));
        EXPECT_EQ(QDir(delivered).entryList(QDir::Files), c.delivered);
        QTest::qWait(100);
        EXPECT_EQ(Received(1, 1).last(), "bf000000000"); // silent from Quit on

        const QStringList log = QString::fromLatin1(FileBytes("Email.log")).split("\r\n");
        ASSERT_TRUE(log.value(0).startsWith("22/12/2026 13:45:07 ann@example.org, bo@example.org"));
        QStringList notSent;
        for (const QString& line : log)
            if (line.contains("NOT SENT")) {
                EXPECT_TRUE(line.startsWith("22/12/2026 13:45:07 NOT SENT to ")) << line.toStdString();
                notSent << line.section(' ', 5, 5).chopped(1);
            }
        EXPECT_EQ(notSent, c.notSent);
        session.reset();
    }
}

TEST_F(ChannelRoad, PauseHoldAndStopFollowTheirTransitions) {
    DoubleClickLine(0);
    dialogs.expectAsk("The current name does NOT match the previous name. Continue opening this channel?",
                      "Name has changed", true);
    Type("Text7", "Ann");
    Type("Text13", "ann@example.org");
    QTest::mouseClick(window().channelButton(0), Qt::LeftButton);
    struct Step {
        const char* button;
        int status;
        const char* logEnding;
        const char* mailLine;
    };
    const Step steps[] = {
        {"Pause", Paused, " Paused", "Your treatment program has been paused."},
        {"Pause", Running, " Resumed", "Your treatment program has resumed."},
        {"Hold", Held, " Paused", "Your treatment program has been locked at the current frequency."},
        {"Hold", Running, " Resumed", "Your normal treatment program has resumed."},
        {"Pause", Paused, " Paused", "Your treatment program has been paused."},
        {"Hold", Held, " Paused", "Your treatment program has been locked at the current frequency."},
    };
    for (const Step& s : steps) {
        mail.sent.clear();
        QTest::mouseClick(BoxButton(s.button), Qt::LeftButton);
        EXPECT_EQ(session->engine().channels[0].status, s.status) << s.button;
        EXPECT_TRUE(LogLines().last().endsWith(s.logEnding)) << s.button;
        ASSERT_EQ(mail.sent.size(), 1u);
        EXPECT_TRUE(mail.sent[0].body.endsWith(QString::fromLatin1(s.mailLine) + "\r\n")) << s.button;
    }
    // No waveform or duty command was sent: the channel never left Stopped through Start.
    EXPECT_EQ(Received(1, 1), QStringList{"bf000000000"});
    mail.sent.clear();
    QTest::mouseClick(BoxButton("Finish"), Qt::LeftButton); // from Held: 0 Hz, no e-mail
    EXPECT_TRUE(mail.sent.empty());
    EXPECT_EQ(Received(1, 2).last(), "bf000000000");
    EXPECT_EQ(window().channelButton(0)->text(), "1\n0%");
    EXPECT_EQ(session->engine().channels[0].stepIndex, 1);
}

// The control box's step list, elapsed field and close button reach the open channel.
TEST_F(ChannelRoad, TheBoxsListFieldAndCloseButtonReachTheChannel) {
    DoubleClickLine(0); // two steps
    dialogs.expectAsk("The current name does NOT match the previous name. Continue opening this channel?",
                      "Name has changed", true);
    Type("Text7", "Ann");
    QTest::mouseClick(window().channelButton(0), Qt::LeftButton);
    EXPECT_EQ(window().clientPanel()->title(), " 1  ");
    ControlBox* box = window().controlBox();
    QListView* steps = box->stepList();
    const QRect row = steps->visualRect(steps->model()->index(1, 0));
    QTest::mouseClick(steps->viewport(), Qt::LeftButton, {}, row.center());
    QTest::mouseDClick(steps->viewport(), Qt::LeftButton, {}, row.center());
    EXPECT_EQ(session->engine().channels[0].stepIndex, 1); // step 2 runs next
    // Return on a step jumps to it as a double-click does.
    QTest::keyClick(steps, Qt::Key_Up);
    QTest::keyClick(steps, Qt::Key_Return);
    EXPECT_EQ(session->engine().channels[0].stepIndex, 0);

    // Tabbing through the seconds field on the way along the box keeps the channel's position.
    QLineEdit* elapsed = box->elapsedField();
    session->engine().channels[0].elapsed = 12.7f;
    elapsed->setText("12"); // as the box shows it
    QTest::keyClick(steps, Qt::Key_Tab);
    ASSERT_TRUE(elapsed->hasFocus());
    QTest::keyClick(elapsed, Qt::Key_Tab);
    ASSERT_FALSE(elapsed->hasFocus());
    EXPECT_EQ(session->engine().channels[0].elapsed, 12.7f);

    // A typed position is taken once; passing through again after a jump keeps the jump's start.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    ASSERT_TRUE(elapsed->hasFocus());
    elapsed->selectAll();
    QTest::keyClicks(elapsed, "30");
    QTest::keyClick(elapsed, Qt::Key_Tab);
    EXPECT_EQ(session->engine().channels[0].elapsed, 30.0f);
    steps->setFocus(Qt::BacktabFocusReason);
    QTest::keyClick(steps, Qt::Key_Return);
    ASSERT_EQ(session->engine().channels[0].elapsed, 0.0f);
    QTest::keyClick(steps, Qt::Key_Tab);
    ASSERT_TRUE(elapsed->hasFocus());
    QTest::keyClick(elapsed, Qt::Key_Tab);
    EXPECT_EQ(session->engine().channels[0].elapsed, 0.0f) << elapsed->text().toStdString();

    elapsed->setFocus(Qt::MouseFocusReason);
    elapsed->selectAll();
    QTest::keyClicks(elapsed, "45");
    QTest::mouseClick(BoxButton("Command7"), Qt::LeftButton); // the click leaves the field
    EXPECT_EQ(session->engine().channels[0].elapsed, 45.0f);
    EXPECT_FALSE(box->isVisible());
}

TEST_F(ChannelRoad, AStoredProgramOpensWithoutASelection) {
    dialogs.expectTell("No programs loaded. Please double click on the list to select the programs to run.",
                       "Missing Data");
    QTest::mouseClick(window().channelButton(0), Qt::LeftButton);
    EXPECT_FALSE(window().controlBox()->isVisible());
    EXPECT_TRUE(window().findChild<QWidget*>("Frame2")->isEnabled());

    DoubleClickLine(1); // the sweep
    Type("Text11", "33.9");
    QTest::mouseClick(window().channelButton(0), Qt::LeftButton);
    ASSERT_TRUE(window().controlBox()->isVisible());
    EXPECT_EQ(window().findChild<QLineEdit*>("Text11")->text(), "33");
    EXPECT_EQ(session->engine().channels[0].dutyCycle, 33);
    EXPECT_EQ(window().controlBox()->stepModel()->stringList(), QStringList{"100 - 200"});
    EXPECT_EQ(window().channelToolTip(0), browsing().selection().names.join(' ') + ' ');
    QTest::mouseClick(BoxButton("Command7"), Qt::LeftButton); // close: a stopped channel keeps the panel
    EXPECT_FALSE(window().controlBox()->isVisible());
    browsing().ClearSelectedPrograms();
    Type("Text11", "0");

    QTest::mouseClick(window().channelButton(0), Qt::LeftButton); // the file brings the program back
    ASSERT_TRUE(window().controlBox()->isVisible());
    EXPECT_EQ(browsing().selection().steps.size(), 1);
    EXPECT_EQ(window().findChild<QLineEdit*>("Text11")->text(), "33"); // the stored duty

    QTest::mouseClick(BoxButton("Command25"), Qt::LeftButton); // erase
    EXPECT_FALSE(QFile::exists(dir.filePath("CH1.txt")));
    EXPECT_EQ(window().channelToolTip(0), "Click here to control this channel.");
    EXPECT_TRUE(FileBytes("ChannelData.txt").startsWith("\r\n\r\n"));
    EXPECT_FALSE(window().controlBox()->isVisible());
}

TEST_F(ChannelRoad, ANoToTheNameQuestionChangesNothing) {
    session->engine().channels[0].clientNames = "Bo";
    DoubleClickLine(0);
    Type("Text7", "Ann");
    dialogs.expectAsk("The current name does NOT match the previous name. Continue opening this channel?",
                      "Name has changed", false);
    QTest::mouseClick(window().channelButton(0), Qt::LeftButton);
    EXPECT_FALSE(window().controlBox()->isVisible());
    EXPECT_FALSE(QFile::exists(dir.filePath("CH1.txt")));
    EXPECT_EQ(session->engine().channels[0].clientNames, "Bo");
}

TEST_F(ChannelRoad, SendEmailChecksItsFields) {
    dialogs.expectTell("Please enter the email recipient(s).", "No Email(s) entered");
    QTest::mouseClick(window().findChild<QPushButton*>("Command8"), Qt::LeftButton);
    Type("Text13", "ann@example.org");
    dialogs.expectTell("Please enter a message in the Notes box.", "No message entered");
    QTest::mouseClick(window().findChild<QPushButton*>("Command8"), Qt::LeftButton);
    window().clientPanel()->setNotes("line one\nline two");
    QTest::mouseClick(window().findChild<QPushButton*>("Command8"), Qt::LeftButton);
    ASSERT_EQ(mail.sent.size(), 1u);
    EXPECT_TRUE(mail.sent[0].body.endsWith("\r\n\r\n\r\nline one\r\nline two\r\n"));
}

// An address holding a blank never reaches the mail program; the notice that says so speaks the
// operator's language and names the address.
TEST_F(ChannelRoad, ARefusedAddressIsToldInTheChosenLanguage) {
    session->LoadLanguageOption(10); // Deutsch
    Type("Text13", "ann@example.org,bo b@example.org");
    window().clientPanel()->setNotes("line one");
    QTest::mouseClick(window().findChild<QPushButton*>("Command8"), Qt::LeftButton);
    ASSERT_EQ(mail.sent.size(), 1u);
    QMessageBox* notice = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
            notice = box;
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->windowTitle(), "E-Mail nicht gesendet");
    EXPECT_EQ(notice->text(), "Diese Adressen wurden abgelehnt, weil sie ein Leerzeichen oder einen "
                              "Zeilenumbruch enthalten:\nbo b@example.org");
    notice->close();
}

TEST_F(ChannelRoad, AProgramKilledInTheMiddleOfARunLosesNothingSaved) {
    DoubleClickLine(0);
    LoadChannelOne("Ann Lee", "ann@example.org");
    QTest::mouseClick(BoxButton("Start"), Qt::LeftButton);
    Ticks(10);
    session.reset(); // gone without Quit, as after a crash or a kill

    auto next = MakeSession();
    ASSERT_TRUE(next->Start());
    EXPECT_EQ(next->engine().channels[0].clientNames, "Ann Lee");
    EXPECT_EQ(next->engine().channels[0].clientEmails, "ann@example.org");
    EXPECT_EQ(next->window().channelToolTip(0), "Ann Lee");
    next->timer().setEnabled(false);
    next->window().show();
    QTest::mouseClick(next->window().channelButton(0), Qt::LeftButton); // its program comes back
    ASSERT_TRUE(next->window().controlBox()->isVisible());
    EXPECT_EQ(next->browsing().selection().steps, QStringList({"727;180", "787;60"}));
}

TEST_F(ChannelRoad, ACustomSetShowsInTheListAtOnce) {
    QTest::mouseClick(window().findChild<QPushButton*>("Command1"), Qt::LeftButton);
    ManualEntry* entry = OpenedCustomEntry();
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(entry->isVisible());
    QTest::keyClicks(entry->nameField(), "My set");
    QTest::keyClicks(entry->frequenciesField(), "727,787=60");
    QTest::mouseClick(entry->writeButton(), Qt::LeftButton);
    EXPECT_FALSE(entry->isVisible());
    EXPECT_EQ(FileBytes("custom.csv"), "\"My set\",CUST,,\"\",\"727,787=60\",,,180\r\n");
    ASSERT_EQ(browsing().database().count(), 3);
    EXPECT_TRUE(browsing().browserList().lines(browsing().database()).last().startsWith("My set"));
}

// Notes that close their record's quote and add records of their own: the channel loads what was picked,
// and the notes come back as typed, with U+201D for each double quote.
TEST_F(ChannelRoad, NotesCannotAddRecordsToTheChannelFile) {
    const QString injections[] = {"Call back\", Text4=7, List5=99;3600, List2=Injected",
                                  "Call back\",\"List5=7777777;60"};
    const QString repeats = window().findChild<QLineEdit*>("Text4")->text();
    for (const QString& notes : injections) {
        SCOPED_TRACE(notes.toStdString());
        browsing().ClearSelectedPrograms();
        DoubleClickLine(0); // "Test pair": 727;180 and 787;60
        window().clientPanel()->setNotes("First visit\n" + notes);
        if (session->engine().channels[0].clientNames != window().clientPanel()->names())
            dialogs.expectAsk(
                "The current name does NOT match the previous name. Continue opening this channel?",
                "Name has changed", true);
        QTest::mouseClick(window().channelButton(0), Qt::LeftButton);
        ASSERT_TRUE(window().controlBox()->isVisible());
        EXPECT_EQ(browsing().selection().names.size(), 1);
        EXPECT_EQ(browsing().selection().steps, QStringList({"727;180", "787;60"}));
        EXPECT_EQ(session->engine().channels[0].stepCount, 2);
        EXPECT_EQ(window().clientPanel()->notes(), "First visit\n" + QString(notes).replace(u'"', u'\u201D'));
        QTest::mouseClick(BoxButton("Command7"), Qt::LeftButton);
    }
    browsing().ClearSelectedPrograms();
    QTest::mouseClick(window().channelButton(0), Qt::LeftButton); // the file alone brings it back
    QTest::mouseClick(BoxButton("Start"), Qt::LeftButton);
    Ticks(1);
    EXPECT_EQ(Received(1, 4).last(), "bf000072700");
    EXPECT_EQ(window().findChild<QLineEdit*>("Text4")->text(), repeats) << "no Text4 record was added";
}

// A channel file that cannot be replaced (a folder stands in its place, which stops the superuser too):
// the operator is told, and the channel runs the program picked in the window.
TEST_F(ChannelRoad, AChannelFileThatCannotBeWrittenIsToldAndThePickedProgramRuns) {
    ASSERT_TRUE(QDir(dir.path()).mkdir("CH1.txt"));
    DoubleClickLine(1); // the sweep, 100-200;60
    Type("Text7", "Ann \"Bo\"");
    dialogs.expectAsk("The current name does NOT match the previous name. Continue opening this channel?",
                      "Name has changed", true);
    dialogs.expectTell("The channel file could not be saved. The channel runs the programs you selected, but "
                       "they are not stored for this channel.\n\n" +
                           QDir::toNativeSeparators(dir.filePath("CH1.txt")),
                       "Channel not saved");
    QTest::mouseClick(window().channelButton(0), Qt::LeftButton);
    ASSERT_TRUE(dialogs.done());
    ASSERT_TRUE(window().controlBox()->isVisible());
    EXPECT_EQ(browsing().selection().steps, QStringList{"100-200;60"});
    EXPECT_EQ(window().controlBox()->stepModel()->stringList(), QStringList{"100 - 200"});
    // The names stand as a channel file would have kept them, so the next click asks nothing.
    EXPECT_EQ(window().clientPanel()->names(), "Ann \u201DBo\u201D");
    EXPECT_EQ(session->engine().channels[0].clientNames, "Ann \u201DBo\u201D");
    QTest::mouseClick(BoxButton("Start"), Qt::LeftButton);
    Ticks(1);
    EXPECT_EQ(Received(1, 4).last(), "bf000010000");
}

TEST_F(ChannelRoad, StartOnAPulledChannelSaysTheGeneratorIsNotConnected) {
    DoubleClickLine(0);
    LoadChannelOne("Ann Lee", "ann@example.org");
    ASSERT_TRUE(dialogs.done());
    const int logLines = int(LogLines().size());
    sim.unplug(1);
    ASSERT_TRUE(RunEventsUntil([&] { return session->engine().bank().generatorGone(0); }, 1000));
    dialogs.expectTell(
        "The generator of this channel is not connected. Plug it back in, then start the channel "
        "again.",
        "Generators");
    QTest::mouseClick(BoxButton("Start"), Qt::LeftButton);
    ASSERT_TRUE(dialogs.done());
    EXPECT_EQ(session->engine().channels[0].status, Stopped);
    EXPECT_TRUE(mail.sent.empty());
    EXPECT_TRUE(LogLines().filter("Started").isEmpty());
    EXPECT_EQ(LogLines().size(), logLines + 1) << "only the line of the pulled adapter";

    sim.replug(1);
    ASSERT_TRUE(RunEventsUntil([&] { return !session->engine().bank().generatorGone(0); }, 2000));
    QTest::mouseClick(BoxButton("Start"), Qt::LeftButton);
    EXPECT_EQ(session->engine().channels[0].status, Running);
    Ticks(1);
    EXPECT_EQ(Received(1, 3).last(), "bf000072700");
}

// F2 shows the bank at a glance; a row chosen with Return opens its channel as the channel's button does.
TEST_F(ChannelRoad, F2ShowsTheBankAndARowOpensItsChannel) {
    DoubleClickLine(0); // "Test pair": 727;180 and 787;60
    Type("Text4", "1"); // once through, so that it has an end
    LoadChannelOne("Ann Lee", "ann@example.org");
    QTest::mouseClick(BoxButton("Start"), Qt::LeftButton);
    Ticks(8); // one second
    QTest::mouseClick(window().controlBox()->closeButton(), Qt::LeftButton);
    ASSERT_FALSE(window().controlBox()->isVisible());

    QTest::keyClick(&window(), Qt::Key_F2);
    BankOverviewWindow* overview = session->bankOverview();
    ASSERT_NE(overview, nullptr);
    ASSERT_TRUE(overview->isVisible());
    QAbstractItemModel* shown = overview->table()->model();
    ASSERT_EQ(shown->rowCount(), 1);
    EXPECT_EQ(overview->graph()->channel(), -1) << "no row chosen and no control box open";
    QStringList cells;
    for (int column = 0; column < shown->columnCount(); ++column)
        cells << shown->index(0, column).data().toString();
    EXPECT_EQ(cells.mid(0, 6), (QStringList{"1", "Ann Lee", "Running", "1 / 2", "727", "3:59"}));
    EXPECT_EQ(cells[6], "13:49:06") << "13:45:07 and 3 min 59 s";
    EXPECT_EQ(cells[7], "Frequencies Directly");
    EXPECT_EQ(shown->index(0, 2).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(192, 255, 192));

    // The client filter keeps only the matching rows.
    QTest::keyClicks(overview->filterField(), "bob");
    EXPECT_EQ(shown->rowCount(), 0);
    overview->filterField()->clear();
    QTest::keyClicks(overview->filterField(), "lee");
    EXPECT_EQ(shown->rowCount(), 1) << "the client's name matches, in any case";
    overview->filterField()->clear();
    ASSERT_EQ(shown->rowCount(), 1);

    // While it is shown it follows the channels by itself, a few times a second.
    Ticks(8);
    ASSERT_TRUE(RunEventsUntil([&] { return shown->index(0, 5).data().toString() == "3:58"; },
                               3 * BankOverviewWindow::RefreshMs))
        << shown->index(0, 5).data().toString().toStdString();

    overview->table()->setFocus();
    overview->table()->setCurrentIndex(shown->index(0, 0));

    // The picture follows the chosen row: the steps under the mouse are named, the cursor stands at
    // the present second.
    ProgramGraphView* graph = overview->graph();
    ASSERT_EQ(graph->channel(), 0);
    const QRectF area = graph->plotArea();
    EXPECT_EQ(graph->StepText(area.left() + area.width() * 0.5), "Step 1: 727 Hz, 3:00");
    EXPECT_EQ(graph->StepText(area.left() + area.width() * 0.9), "Step 2: 787 Hz, 1:00");
    EXPECT_EQ(graph->StepText(area.left() - 5), "");
    const QImage picture = graph->grab().toImage();
    const double present =
        graph->graph().X(area, ProgramGraph::PresentSeconds(session->engine().channels[0], graph->graph()));
    ASSERT_GT(present, area.left());
    ASSERT_LT(present, area.left() + area.width() * 0.01) << "about 1 s of 240";
    int red = -1;
    for (int x = 0; x < picture.width(); ++x)
        if (picture.pixelColor(x, int(area.center().y())) == QColor(200, 0, 0))
            red = x;
    EXPECT_NEAR(red, present, 1.0) << "the cursor stands at the present second";

    // A program loaded again is drawn anew.
    ASSERT_EQ(graph->graph().steps().size(), 2u);
    LoadStepTable(session->engine(), 0, {"100;10", "200;10", "300;10"});
    EXPECT_EQ(graph->graph().steps().size(), 3u);

    QTest::keyClick(overview->table(), Qt::Key_Return);
    EXPECT_TRUE(window().controlBox()->isVisible()) << "the channel's control box opened again";
    EXPECT_EQ(session->engine().values.openChannel, 0);
    // The keys go along into the box.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window()));
    EXPECT_TRUE(window().controlBox()->isAncestorOf(QApplication::focusWidget()));
}

// Every column title, the filter's caption and the graph's words fit in every shipped language.
TEST_F(ChannelRoad, TheBankOverviewSpeaksEveryLanguageWithinItsColumns) {
    QTest::keyClick(&window(), Qt::Key_F2);
    BankOverviewWindow* overview = session->bankOverview();
    ASSERT_NE(overview, nullptr);
    QHeaderView* header = overview->table()->horizontalHeader();
    for (int option = EnglishOption; option < EnglishOption + LanguageRowCount; ++option) {
        session->LoadLanguageOption(option);
        EXPECT_EQ(overview->windowTitle(), session->texts().text(u"OverviewTitle"));
        const QFontMetrics metrics(header->font());
        for (int column = 0; column < BankOverviewModel::ColumnCount; ++column) {
            const QString title = overview->table()->model()->headerData(column, Qt::Horizontal).toString();
            EXPECT_EQ(title, session->texts().text(std::array{
                                 u"OverviewChannelText", u"OverviewClientText", u"OverviewStatusText",
                                 u"OverviewStepText", u"OverviewFrequencyText", u"OverviewLeftText",
                                 u"OverviewEndsText", u"OverviewApplyText"}[column]));
            EXPECT_LE(metrics.horizontalAdvance(title), header->sectionSize(column)) << title.toStdString();
        }
        EXPECT_EQ(overview->findChild<QLabel*>()->text(), session->texts().text(u"OverviewFilterText"));
    }
}

TEST_F(ChannelRoad, ACustomSetThatCannotBeWrittenIsToldInTheChosenLanguage) {
    ASSERT_TRUE(QDir(dir.path()).mkdir("custom.csv")); // no append can open it, whoever runs the test
    session->LoadLanguageOption(10);                   // Deutsch
    const QString lead = session->texts().text(u"CustomNotWrittenText");
    ASSERT_NE(lead, LanguageTable::BuiltInText(u"CustomNotWrittenText"));
    QTest::mouseClick(window().findChild<QPushButton*>("Command1"), Qt::LeftButton);
    ManualEntry* entry = OpenedCustomEntry();
    ASSERT_NE(entry, nullptr);
    QTest::keyClicks(entry->nameField(), "My set");
    QTest::keyClicks(entry->frequenciesField(), "727");
    dialogs.expectTellStartingWith(lead + u' ' + QDir::toNativeSeparators(dir.filePath("custom.csv")),
                                   entry->windowTitle());
    QTest::mouseClick(entry->writeButton(), Qt::LeftButton);
    EXPECT_TRUE(entry->isVisible());
}

class UnpluggedRoad : public SessionFixture {};

// Channel 1 holds a steady frequency, so nothing is written to its port once that is sent; channel 2 is
// gated and gets a command every tick.
TEST_F(UnpluggedRoad, APulledAdapterIsSeenWithoutAWriteAndTheOtherChannelsRunOn) {
    OpenBank({1, 2});
    WriteConfig({"Text5=2"});
    auto session = MakeSession();
    ASSERT_TRUE(session->Start());
    session->timer().setEnabled(false);
    ChannelEngine& engine = session->engine();
    engine.channels[0].clientNames = "Ann Lee";
    for (int ch : {0, 1}) {
        LoadStepTable(engine, ch, {"100;100"});
        engine.channels[std::size_t(ch)].status = Running;
    }
    engine.channels[1].gate4Hz = true;
    auto tick = [&](int n) {
        for (int t = 0; t < n; ++t) {
            engine.Tick();
            QCoreApplication::processEvents();
        }
    };
    tick(4);
    ASSERT_EQ(Received(1, 2).last(), "bf000010000");
    const qint64 sentToOne = sim.lineCount(1);

    sim.unplug(1);
    QListWidget* list = session->window().findChild<QListWidget*>("List8");
    const auto lines = [list] {
        QStringList texts;
        for (int r = 0; r < list->count(); ++r)
            texts << list->item(r)->text();
        return texts;
    };
    const QString gone = "Channel 1: generator not connected";
    ASSERT_TRUE(RunEventsUntil([&] { return lines().contains(gone); }, 1000))
        << lines().join('\n').toStdString();
    EXPECT_EQ(sim.lineCount(1), sentToOne) << "seen without a write";

    tick(20);
    EXPECT_EQ(Received(2, 25).size(), 25); // the 0 Hz of discovery and one command a tick
    RunEventsUntil([] { return false; }, 300);
    EXPECT_EQ(lines().filter("Channel 1").size(), 1) << lines().join('\n').toStdString();
    EXPECT_TRUE(lines().filter("Channel 2").isEmpty());
    EXPECT_FALSE(list->item(int(lines().indexOf(gone)))->toolTip().isEmpty())
        << "the system's reason stands behind the line";
    QPushButton* button = session->window().channelButton(0);
    // The note follows the channel's state on the next line.
    EXPECT_TRUE(button->accessibleDescription().endsWith("\n" + gone))
        << button->accessibleDescription().toStdString();
    EXPECT_TRUE(button->toolTip().endsWith("\n" + gone)) << button->toolTip().toStdString();
    EXPECT_FALSE(session->window().channelButton(1)->accessibleDescription().contains('\n'));
    QMessageBox* notice = session->generatorNotice();
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_FALSE(notice->isModal());
    EXPECT_TRUE(notice->text().endsWith("\n\n" + gone));
    EXPECT_TRUE(QString::fromLatin1(FileBytes("Halvex.log"))
                    .contains("Ann Lee 22/12/2026 13:45:07 USB Channel 1 Generator disconnected\r\n"));

    // In another language the mark speaks that language.
    session->LoadLanguageOption(10); // Deutsch
    EXPECT_TRUE(button->accessibleName().startsWith("Kanal 1, ")) << button->accessibleName().toStdString();
    EXPECT_TRUE(button->accessibleDescription().endsWith("\nKanal 1: Generator nicht verbunden"))
        << button->accessibleDescription().toStdString();
}

// The notice lists what happened since the operator last closed it: closed with OK, the next pulled
// adapter opens it again with that one alone.
TEST_F(UnpluggedRoad, AClosedNoticeOpensAgainWithTheNextPulledAdapterAlone) {
    OpenBank({1, 2});
    WriteConfig({"Text5=2"});
    auto session = MakeSession();
    ASSERT_TRUE(session->Start());
    session->timer().setEnabled(false);
    const auto noticeShows = [&](const QString& line) {
        QMessageBox* notice = session->generatorNotice();
        return notice && notice->isVisible() && notice->text().contains(line);
    };
    const QString first = "Channel 1: generator not connected";
    const QString second = "Channel 2: generator not connected";
    sim.unplug(1);
    ASSERT_TRUE(RunEventsUntil([&] { return noticeShows(first); }, 1000));
    QTest::mouseClick(session->generatorNotice()->button(QMessageBox::Ok), Qt::LeftButton);
    ASSERT_TRUE(RunEventsUntil([&] { return !noticeShows(first); }, 1000));

    sim.unplug(2);
    ASSERT_TRUE(RunEventsUntil([&] { return noticeShows(second); }, 1000));
    EXPECT_FALSE(session->generatorNotice()->text().contains(first))
        << session->generatorNotice()->text().toStdString();
}

// The generator that comes back, on a new terminal behind the same link, ends in its channel's state:
// a running channel's current frequency (it went on to step 2 while its generator was away), a held
// channel's held frequency, a stopped channel's 0 Hz, each after the channel's waveform and duty.
TEST_F(UnpluggedRoad, AReturningGeneratorEndsInItsChannelsState) {
    OpenBank({1});
    WriteConfig({"Text5=1"});
    auto session = MakeSession();
    ASSERT_TRUE(session->Start());
    session->timer().setEnabled(false);
    ChannelEngine& engine = session->engine();
    ChannelState& c = engine.channels[0];
    const struct {
        ChannelStatus status;
        double hertz;
    } cases[] = {{Running, 200}, {Held, 100}, {Stopped, 0}};
    for (const auto& k : cases) {
        LoadStepTable(engine, 0, {"100;100", "200;100"});
        StopChannel(engine, 0);
        engine.values.tickSeconds = 0.125f;
        c.waveform = 1;
        c.dutyCycle = 30;
        StartChannel(engine, 0, "1");
        engine.Tick();
        if (k.status == Held)
            HoldChannel(engine, 0);
        if (k.status == Stopped)
            StopChannel(engine, 0);
        QCoreApplication::processEvents();

        sim.unplug(1);
        ASSERT_TRUE(RunEventsUntil([&] { return engine.bank().generatorGone(0); }, 1000)) << k.status;
        for (int t = 0; t < 801; ++t) // 100 s of program time
            engine.Tick();
        if (k.status == Running) {
            EXPECT_EQ(c.stepIndex, 2);
        }
        EXPECT_EQ(c.status, k.status);
        const qint64 before = sim.lineCount(1);
        sim.replug(1);
        ASSERT_TRUE(RunEventsUntil(
            [&] { return !engine.bank().generatorGone(0) && sim.lineCount(1) >= before + 3; }, 2000))
            << k.status;
        const SimGenerator g = sim.generator(1);
        EXPECT_EQ(g.frequencyHz, k.hertz) << k.status;
        EXPECT_EQ(g.waveform, 1) << k.status;
        EXPECT_EQ(g.dutyCycle, 30) << k.status;
        EXPECT_EQ(g.rejected, 0) << "the returning terminal is set to the generators' line";
        const QStringList received = Received(1, before + 3);
        EXPECT_EQ(received.mid(int(before)).mid(0, 2), (QStringList{"bw1", "bd30"})) << k.status;
        // The tick goes on from what the generator now has: a running channel sends only when the
        // frequency changes, a held or stopped one nothing.
        engine.Tick();
        QCoreApplication::processEvents();
        EXPECT_EQ(sim.lineCount(1), before + 3) << k.status;
    }
    QListWidget* list = session->window().findChild<QListWidget*>("List8");
    EXPECT_EQ(list->findItems("Channel 1: generator connected again", Qt::MatchExactly).size(), 3);
    EXPECT_FALSE(session->window().channelButton(0)->accessibleDescription().contains('\n'))
        << "no note is left after the state";
}

// Frequencies of 303 digits at the largest multiplier are too high for a command: the generator gets no
// malformed line, and the device list names each step once, in words that fit the list in every language.
class UnsendableRoad : public SessionFixture {};

TEST_F(UnsendableRoad, AStepBeyondDigitsIsNamedOnceInTheDeviceList) {
    OpenBank({1});
    const QString huge = '1' + QString(302, '0'); // 1e302 Hz, times 9999999 beyond a double
    WriteCatalogue({"\"Huge pair\",KHZ,,\"Beyond digits\",\"" + huge + "," + huge + "=60\",,,180"});
    WriteConfig({"Text5=1", "Text14=9999999"});
    auto session = MakeSession();
    ASSERT_TRUE(session->Start());
    session->timer().setEnabled(false);
    MainWindow& window = session->window();
    window.show();
    QListWidget* list = window.findChild<QListWidget*>("List8");
    const int before = list->count();

    QListView* view = window.databasePanel()->list();
    const QRect line = view->visualRect(view->model()->index(0, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, line.center());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, line.center()); // two steps, 180 s and 60 s
    QTest::mouseClick(window.channelButton(0), Qt::LeftButton);
    ASSERT_EQ(session->engine().channels[0].multiplier, 9999999);
    QTest::mouseClick(window.controlBox()->findChild<QPushButton*>("Start"), Qt::LeftButton);
    for (int t = 0; t < 2 * 240 * 8; ++t) { // the program twice over: 480 s
        session->engine().Tick();
        if (t % 100 == 0)
            QCoreApplication::processEvents();
    }
    QCoreApplication::processEvents();

    QStringList added;
    for (int r = before; r < list->count(); ++r)
        added << list->item(r)->text();
    EXPECT_EQ(added, QStringList({"Channel 1, step 1: too high, 0 Hz", "Channel 1, step 2: too high, 0 Hz"}));
    EXPECT_EQ(Received(1, 3), QStringList({"bf000000000", "bw2", "bd50"}));
    EXPECT_EQ(sim.generator(1).rejected, 0);

    // The longest line there can be, in each shipped language, fits beside the list's scroll bar.
    const int room = list->width() - 2 * list->frameWidth() - list->verticalScrollBar()->sizeHint().width();
    const QDir languages(dir.filePath("Languages"));
    for (const QString& name : languages.entryList({"*.txt"}, QDir::Files)) {
        if (name.compare("List.txt", Qt::CaseInsensitive) == 0)
            continue;
        LanguageTable table;
        ApplyTableTexts(ParseLanguageFile(ReadTextLines(languages.filePath(name)).lines), table);
        const QString longest = UnsendableStepText(table, 126, 50000);
        EXPECT_TRUE(longest.startsWith(table.text(u"MSG15") + " 127")) << name.toStdString();
        EXPECT_TRUE(longest.contains("50000")) << name.toStdString();
        EXPECT_LE(list->fontMetrics().horizontalAdvance(longest), room)
            << name.toStdString() << ": " << longest.toStdString();
    }
}

} // namespace
} // namespace halvex::test

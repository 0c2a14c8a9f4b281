// SPDX-License-Identifier: GPL-3.0-or-later
#include "SessionFixture.h"

#include "i18n/LanguageList.h"
#include "i18n/Messages.h"
#include "ui/AdvancedMenu.h"
#include "ui/ClientPanel.h"
#include "ui/DatabasePanel.h"
#include "ui/SplashWindow.h"
#include "ui/WindowRecords.h"

#include <QCheckBox>
#include <QComboBox>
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

#include <sys/wait.h>
#include <unistd.h>

namespace halvex::test {
namespace {

using SessionStart = SessionFixture;

const QString kQuit = "Are you sure you want to quit?";
const QString kQuitTitle = "Confirm Quit";

template <class W> W* Named(Session& s, const char* name) {
    return s.window().findChild<W*>(name);
}

TEST_F(SessionStart, FindsTheGeneratorsAndQuitsSavingAndSilencing) {
    OpenBank({1, 2});
    WriteConfig({"Text5=2"});
    auto session = MakeSession();
    ASSERT_TRUE(session->Start());
    EXPECT_EQ(Received(1, 1), QStringList{"bf000000000"});
    EXPECT_TRUE(session->window().channelButton(0)->isVisibleTo(&session->window()));
    EXPECT_TRUE(session->window().channelButton(1)->isVisibleTo(&session->window()));
    EXPECT_FALSE(session->window().channelButton(2)->isVisibleTo(&session->window()));
    EXPECT_EQ(session->window().channelToolTip(0), "Click here to control this channel.");
    EXPECT_TRUE(session->timer().isEnabled());
    EXPECT_EQ(session->timer().intervalMs(), 125);
    EXPECT_FALSE(session->window().splash().isVisible());

    dialogs.expectAsk(kQuit, kQuitTitle, false);
    EXPECT_FALSE(session->Quit());
    dialogs.expectAsk(kQuit, kQuitTitle, true);
    EXPECT_TRUE(session->Quit());
    EXPECT_EQ(FileBytes("HalvexConfig.txt").count("\r\n"), 40);
    EXPECT_TRUE(
        FileBytes("HalvexConfig.txt").startsWith("\"VersionNumber=1.24a 19200 baud\"\r\n\"FileDateTime="));
    EXPECT_EQ(FileBytes("ChannelData.txt").count("\r\n"), 254);
    EXPECT_EQ(Received(2, 2), QStringList({"bf000000000", "bf000000000"}));
}

TEST_F(SessionStart, NoGeneratorOffersTheDriverInstaller) {
    for (const bool yes : {false, true}) {
        QFile::remove(dir.filePath("HalvexConfig.txt"));
        auto session = MakeSession();
        dialogs.expectAsk("No Frequency Generators Detected. Do you want to check your driver installation?",
                          "Confirm Quit", yes);
        if (yes)
            dialogs.expectTell("The driver installer could not be started. On this system the adapter's "
                               "driver comes with the operating system; Halvex ends now.\n" +
                                   QDir::toNativeSeparators(dir.filePath(Session::DriverInstallerPath())),
                               "Confirm Quit");
        EXPECT_EQ(session->Start(), !yes);
        if (yes) {
            ASSERT_EQ(launcher.started.size(), 1);
            EXPECT_TRUE(launcher.started[0].endsWith("PL2303_Prolific_DriverInstaller_v1.8.0.exe"));
            EXPECT_FALSE(QFile::exists(dir.filePath("HalvexConfig.txt"))); // nothing saved
        } else {
            for (int i = 0; i < ChannelCount; ++i)
                ASSERT_FALSE(session->window().channelButton(i)->isVisibleTo(&session->window()));
            EXPECT_TRUE(session->timer().isEnabled());
        }
    }
}

TEST_F(SessionStart, ASecondCopyIsRefusedInTheConfiguredLanguage) {
    guard.free = false;
    WriteConfig({"Option10=True"}); // Deutsch
    auto session = MakeSession();
    QFile german(dir.filePath("Languages/Deutsch.txt"));
    ASSERT_TRUE(german.exists());
    LanguageTable deutsch;
    // The German file's own texts for the box.
    for (const QString& line : ReadTextLines(german.fileName()).lines) {
        if (line.startsWith("MSGBOX1TEXT") || line.startsWith("MSGBOX1TITLE")) {
            const qsizetype q = line.indexOf('"');
            deutsch.setText(line.left(line.indexOf(' ')), line.mid(q + 1, line.size() - q - 2));
        }
    }
    dialogs.expectTell(deutsch.text(u"MSGBOX1TEXT"), deutsch.text(u"MSGBOX1TITLE"));
    EXPECT_FALSE(session->Start());
    EXPECT_NE(deutsch.text(u"MSGBOX1TEXT"), "Halvex is already running.");
}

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
        QTest::mouseClick(Named<QRadioButton>(*first, "Option10"), Qt::LeftButton); // Deutsch
        Named<QLineEdit>(*first, "Text2")->setText("3");
        Named<QLineEdit>(*first, "Text3")->setText("2");
        Named<QLineEdit>(*first, "Text4")->setText("1");
        Named<QLineEdit>(*first, "Text8")->setText("12");
        Named<QLineEdit>(*first, "Text11")->setText("40");
        Named<QLineEdit>(*first, "Text14")->setText("2");
        Named<QComboBox>(*first, "Combo2")->setCurrentIndex(5);
        EXPECT_EQ(first->window().clientPanel()->title(), "Kanaldaten");
        dialogs.expectAsk(first->texts().text(u"MSGBOX6TEXT"), first->texts().text(u"MSGBOX6TITLE"), true);
        ASSERT_TRUE(first->Quit());
    }
    auto second = MakeSession();
    ASSERT_TRUE(second->Start());
    EXPECT_FALSE(Named<QCheckBox>(*second, "Check2")->isChecked());
    EXPECT_TRUE(Named<QCheckBox>(*second, "Check1")->isChecked());
    EXPECT_TRUE(Named<QCheckBox>(*second, "Check13")->isChecked());
    EXPECT_TRUE(Named<QCheckBox>(*second, "Check6")->isChecked());
    EXPECT_TRUE(Named<QRadioButton>(*second, "Option2")->isChecked());
    EXPECT_FALSE(Named<QRadioButton>(*second, "Option1")->isChecked());
    EXPECT_TRUE(Named<QRadioButton>(*second, "Option10")->isChecked());
    EXPECT_EQ(second->window().clientPanel()->title(), "Kanaldaten");
    EXPECT_EQ(Named<QLineEdit>(*second, "Text2")->text(), "3");
    EXPECT_EQ(Named<QLineEdit>(*second, "Text3")->text(), "2");
    EXPECT_EQ(Named<QLineEdit>(*second, "Text4")->text(), "1");
    EXPECT_EQ(Named<QLineEdit>(*second, "Text5")->text(), "1");
    EXPECT_EQ(Named<QLineEdit>(*second, "Text8")->text(), "12");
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
        EXPECT_EQ(ChannelOptionsFromWindow(session->window()).waveform, c.waveform);
        EXPECT_EQ(RunLogWindowFrom(session->window()).waveform, c.waveform);
        dialogs.expectAsk(kQuit, kQuitTitle, true);
        ASSERT_TRUE(session->Quit());
    }
}

TEST_F(SessionStart, TheOptionDefaultsRunOnlyWhenAConfigurationWasRead) {
    OpenBank({1});
    {
        WriteConfig({"Text3=0", "Text5=1", "Text8=0"});
        auto session = MakeSession();
        ASSERT_TRUE(session->Start());
        EXPECT_EQ(Named<QLineEdit>(*session, "Text3")->text(), "4");
        EXPECT_EQ(Named<QLineEdit>(*session, "Text8")->text(), "0.125");
        EXPECT_EQ(session->timer().intervalMs(), 8000);
    }
    QFile::remove(dir.filePath("HalvexConfig.txt"));
    auto session = MakeSession();
    dialogs.expectAsk("Frequency generator found. Search for more?", "RAR Udiroziza Zevav", false);
    ASSERT_TRUE(session->Start());
    EXPECT_EQ(Named<QLineEdit>(*session, "Text3")->text(), "1");
    EXPECT_TRUE(Named<QRadioButton>(*session, "Option1")->isChecked());
    EXPECT_EQ(Named<QComboBox>(*session, "Combo2")->currentIndex(), 0);
}

// The working folder is made unchangeable (chattr +i) for the Quit, as a read-only or full disk would.
class ImmutableFolder {
public:
    explicit ImmutableFolder(QString path) : path_(std::move(path)) {
        ok_ = QProcess::execute("chattr", {"+i", path_}) == 0;
    }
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
        EXPECT_TRUE(session->Quit());
    }
    EXPECT_EQ(FileBytes("HalvexConfig.txt"), config);
    EXPECT_EQ(FileBytes("ChannelData.txt"), channels);
    EXPECT_EQ(Received(1, 2), QStringList({"bf000000000", "bf000000000"})); // silenced all the same
}

TEST_F(SessionStart, TheHiddenLanguageOptionFallsBackToEnglish) {
    OpenBank({1});
    WriteConfig({"Option18=True", "Text5=1"});
    auto session = MakeSession();
    dialogs.expectTell("Sorry, American is not supported at this stage.", "Unsupported Language");
    ASSERT_TRUE(session->Start());
    EXPECT_TRUE(Named<QRadioButton>(*session, "Option4")->isChecked());
    EXPECT_FALSE(Named<QRadioButton>(*session, "Option18")->isChecked());
    EXPECT_EQ(session->window().clientPanel()->title(), "Channel Data");
}

TEST_F(SessionStart, AnotherLanguageKeepsTheCatalogueListed) {
    OpenBank({1});
    WriteConfig({"Option10=True", "Text5=1"});
    auto session = MakeSession();
    ASSERT_TRUE(session->Start());
    EXPECT_EQ(session->window().browserList().lines.size(), 2);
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
    ASSERT_TRUE(QDir(dir.filePath("Languages")).removeRecursively());
    auto session = MakeSession();
    dialogs.expectAsk("No Frequency Generators Detected. Do you want to check your driver installation?",
                      "Confirm Quit", false);
    ASSERT_TRUE(session->Start());
    dialogs.expectAsk(kQuit, kQuitTitle, false);
    EXPECT_FALSE(session->Quit());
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
        session->LoadLanguage(option);
        for (const char16_t* key : {u"PortNotOpenedText", u"PortFailedText", u"PortAccessDeniedText",
                                    u"GeneratorGoneText", u"GeneratorBackText"}) {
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
        auto session = MakeSession();
        dialogs.expectAsk("No Frequency Generators Detected. Do you want to check your driver installation?",
                          "Confirm Quit", false);
        ASSERT_TRUE(session->Start());
        MainWindow& window = session->window();
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        bool ended = false;
        QObject::connect(session.get(), &Session::ended, [&] { ended = true; });

        if (saveRequested)
            window.SessionSaveRequested(); // and the logout is cancelled
        dialogs.expectTell("Please use the 'Quit' button to exit.", "Error");
        EXPECT_FALSE(window.close());
        EXPECT_TRUE(window.isVisible());
        EXPECT_FALSE(ended);

        // The session ends: the platform asks the application to quit, which closes every window. Without
        // a save request before it, that is no session end and the window refuses it as it refuses the
        // close box.
        if (!saveRequested)
            dialogs.expectTell("Please use the 'Quit' button to exit.", "Error");
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        guard.start(saveRequested ? 5000 : 300);
        QTimer::singleShot(0, [] { QCoreApplication::postEvent(qApp, new QEvent(QEvent::Quit)); });
        EXPECT_EQ(QCoreApplication::exec(), saveRequested ? 0 : 1);
        EXPECT_EQ(window.isVisible(), !saveRequested);
        EXPECT_EQ(ended, saveRequested);
        EXPECT_EQ(session->timer().isEnabled(), !saveRequested);
        EXPECT_TRUE(dialogs.done());
    }
}

// The splash of Quit and the one of the driver installer are on the screen, with their text, before
// the saving or the installer begins (nothing else would paint them: the program ends right after).
TEST_F(SessionStart, TheQuitAndInstallerSplashesArePaintedBeforeTheirWork) {
    {
        auto session = MakeSession(); // no generator: the driver question comes
        SplashPaints paints(session->window().splash(), [&] { return !launcher.started.isEmpty(); });
        dialogs.expectAsk("No Frequency Generators Detected. Do you want to check your driver installation?",
                          "Confirm Quit", true);
        dialogs.expectTell("The driver installer could not be started. On this system the adapter's driver "
                           "comes with the operating system; Halvex ends now.\n" +
                               QDir::toNativeSeparators(dir.filePath(Session::DriverInstallerPath())),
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

TEST(LockFileInstanceGuard, RefusesASecondCopyButNotTheLockOfACrashedOne) {
    QTemporaryDir dir;
    const QString path = dir.filePath("halvex.lock");
    {
        LockFileInstanceGuard first(path);
        ASSERT_TRUE(first.acquire());
        LockFileInstanceGuard second(path);
        EXPECT_FALSE(second.acquire());
    }
    // A copy that died without unlocking leaves its lock file behind.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        LockFileInstanceGuard crashed(path);
        _exit(crashed.acquire() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_EQ(WEXITSTATUS(status), 0);
    ASSERT_TRUE(QFile::exists(path));
    LockFileInstanceGuard next(path);
    EXPECT_TRUE(next.acquire());
}

// The guard on a real local socket under a name of the test's own.
TEST(LocalInstanceGuard, ASecondCopyBringsTheRunningOneToTheFront) {
    QTemporaryDir dir;
    const QString lock = dir.filePath("halvex.lock");
    const QString name = QStringLiteral("halvex-test-%1").arg(QCoreApplication::applicationPid());
    {
        LocalInstanceGuard running(lock, name);
        int raised = 0;
        running.setRaiseHandler([&] { ++raised; });
        ASSERT_TRUE(running.acquire());
        EXPECT_TRUE(running.listening());

        LocalInstanceGuard second(lock, name);
        EXPECT_FALSE(second.acquire());
        EXPECT_TRUE(second.raiseRunningCopy());
        EXPECT_EQ(raised, 1);
        EXPECT_TRUE(second.raiseRunningCopy());
        EXPECT_EQ(raised, 2);
    }

    // A copy that holds the lock but does not answer: the second copy gives up and says so.
    {
        LockFileInstanceGuard silent(lock);
        ASSERT_TRUE(silent.acquire());
        LocalInstanceGuard second(lock, name);
        EXPECT_FALSE(second.acquire());
        QElapsedTimer waited;
        waited.start();
        EXPECT_FALSE(second.raiseRunningCopy());
        EXPECT_LE(waited.elapsed(), LocalInstanceGuard::AnswerWaitMs + 1000);
    }

    // A copy that died leaves its lock and its socket behind; the next one takes both over.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        LocalInstanceGuard crashed(lock, name);
        _exit(crashed.acquire() && crashed.listening() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_EQ(WEXITSTATUS(status), 0);
    LocalInstanceGuard next(lock, name);
    int raised = 0;
    next.setRaiseHandler([&] { ++raised; });
    ASSERT_TRUE(next.acquire());
    EXPECT_TRUE(next.listening());
    LocalInstanceGuard second(lock, name);
    EXPECT_TRUE(second.raiseRunningCopy());
    EXPECT_EQ(raised, 1);
}

} // namespace
} // namespace halvex::test

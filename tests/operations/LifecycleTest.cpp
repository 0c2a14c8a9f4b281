// SPDX-License-Identifier: GPL-3.0-or-later
#include "CoreApplication.h"
#include "PlatformFakes.h"
#include "ScriptedDialogs.h"

#include "database/ApplyTable.h"
#include "engine/ChannelEngine.h"
#include "engine/GeneratorDiscovery.h"
#include "engine/SchedulerTimer.h"
#include "generator/FakeSerialPort.h"
#include "generator/GeneratorBank.h"
#include "generator/GeneratorModel.h"
#include "i18n/LanguageTable.h"
#include "operations/ChannelToolTips.h"
#include "operations/Lifecycle.h"
#include "operations/LifecycleView.h"
#include "persistence/ChannelFiles.h"
#include "reporting/MailService.h"
#include "support/Clock.h"
#include "support/ProgramInfo.h"
#include "support/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>

namespace halvex::test {
namespace {

// Everything start-up and Quit do that a test can see, noted in one list in the order it happened.
using Note = std::function<void(const QString&)>;

// Runs start-up and Quit of Lifecycle on real core objects, with fakes at the edges, and checks
// what happens in which order. The fakes for the window, dialogs, guard and ports call one shared
// note function that leads to Rig::Noted, which logs the state changes seen since the call before
// and then the call itself. A test writes its files, calls Make, which starts watching them, and
// then Start; the Quit tests go on from a program that has started. The log, the recorded values
// and the files are then compared with the expected ones.
class RecordingView : public LifecycleView, public DiscoveryView {
public:
    // The setters below assign by index, so both lists need ChannelCount entries before the first
    // call.
    explicit RecordingView(Note note) : note_(std::move(note)) {
        captions.fill({}, ChannelCount);
        toolTips.fill({}, ChannelCount);
    }

    void showSplash(const QString& status) override {
        splash.append(status);
        note_("showSplash:" + status);
    }
    void paintSplash() override { note_("paintSplash"); }
    void hideSplash() override { note_("hideSplash"); }
    void setWindowCaption(const QString& caption) override { note_("windowCaption:" + caption); }
    void setChannelCaption(int channel, const QString& caption) override {
        captions[channel] = caption;
        note_(QStringLiteral("caption:%1:").arg(channel) + caption);
    }
    void setChannelToolTip(int channel, const QString& toolTip) override {
        toolTips[channel] = toolTip;
        note_(QStringLiteral("toolTip:%1:").arg(channel) + toolTip);
    }
    void showApplyPatterns(const QStringList& names, int selected) override {
        applyNames = names;
        applySelected = selected;
        note_(QStringLiteral("applyPatterns:%1").arg(selected));
    }
    void readCatalogue() override { note_("readCatalogue"); }
    // This getter and the others are const and can still add to the log: calling a std::function
    // is a const operation, and the list it changes belongs to the Rig.
    QString refreshRateText() const override {
        note_("refreshRateText");
        return rateText;
    }
    void showRefreshRate(const RefreshRate& r) override {
        rate = r;
        note_("showRefreshRate:" + r.fieldText);
    }
    QString generatorCountText() const override {
        note_("generatorCountText");
        return countText;
    }
    // Built from the fields below, so a saved configuration holds what the test or the last
    // showConfiguration left there; a rateText of "8" ends up in the file as Text8=8.
    Configuration configuration() const override {
        note_("configuration");
        Configuration c;
        c.versionNumber = VersionText();
        c.options = options;
        c.refreshRate = rateText;
        c.languageOption = selectedOption;
        return c;
    }
    void showConfiguration(const Configuration& c) override {
        note_("showConfiguration");
        options = c.options;
        rateText = c.refreshRate;
        // An option of 0 leaves the selection alone, so the 4 set below stays when the
        // configuration brings no language.
        if (c.languageOption != 0)
            selectedOption = c.languageOption;
    }
    int selectedLanguageOption() const override {
        note_("selectedLanguageOption");
        return selectedOption;
    }
    void applyLanguage(const LanguageLoad& load) override {
        loads.push_back(load);
        note_("applyLanguage");
    }
    void endProgram() override {
        ++ended;
        note_("endProgram");
    }

    // DiscoveryView: the search is one step here; its own tests look inside it.
    void setSearchProgress(const QString&) override { note_("discovery"); }
    void addDeviceName(const QString&) override { note_("discovery"); }
    void setGeneratorCount(const QString&) override { note_("discovery"); }
    void setChannelVisible(int, bool) override { note_("discovery"); }

    ProgramOptions options;
    QString rateText = QStringLiteral("8");
    QString countText = QStringLiteral("1");
    int selectedOption = 4;
    QStringList splash, captions, toolTips, applyNames;
    // Starts at a value that no test expects, so a list that was never shown cannot pass for one
    // with a selected entry.
    int applySelected = -2;
    std::optional<RefreshRate> rate;
    std::vector<LanguageLoad> loads;
    int ended = 0;

private:
    Note note_;
};

class NotingDialogs : public ScriptedDialogs {
public:
    explicit NotingDialogs(Note note) : note_(std::move(note)) {}
    // Noted before the base class records it, so state changes made ahead of the message stand in
    // front of it in the log. The question below works the same way: what its answer sets off
    // comes after it.
    void tell(const QString& text, const QString& title) override {
        note_("tell:" + title + u'|' + text);
        ScriptedDialogs::tell(text, title);
    }
    bool ask(const QString& text, const QString& title) override {
        note_("ask:" + title + u'|' + text);
        return ScriptedDialogs::ask(text, title);
    }

private:
    Note note_;
};

class NotingGuard : public FakeGuard {
public:
    explicit NotingGuard(Note note) : note_(std::move(note)) {}
    bool acquire() override {
        note_("acquire");
        return FakeGuard::acquire();
    }

private:
    Note note_;
};

// A mail service whose messages never get through until they are abandoned.
class StuckMail : public MailService {
public:
    void send(const MailMessage& message) override { queued.push_back(message); }
    int pending() const override { return int(queued.size()); }
    // Hands over the queue and empties it in one step, so pending() is 0 as soon as the messages
    // have been given up.
    std::vector<MailMessage> abandon() override { return std::exchange(queued, {}); }
    std::vector<MailMessage> queued;
};

// Ports whose device names say a generator hangs on them for the numbers in `generators`.
class NamedPort : public FakeSerialPort {
public:
    NamedPort(const std::set<int>& generators, const std::set<int>& denied, const std::set<int>& busy,
              Note note)
        : generators_(generators), denied_(denied), busy_(busy), note_(std::move(note)) {
        // The line end is trimmed for the log, so a port that is sent "bf000000000\n" as number 2
        // is noted as "write:2:bf000000000". The bytes kept by the base class still have the line
        // end.
        onWrite = [this](const QByteArray& bytes) {
            note_(QStringLiteral("write:%1:").arg(portNumber()) + QString::fromLatin1(bytes.trimmed()));
        };
    }
    // Make's factory gives a new port no number, so the number is asked for at the time of the
    // call. A number outside the set has an empty description.
    QString description() override {
        return generators_.count(portNumber()) ? QStringLiteral("Prolific USB-to-Serial Comm Port (COM)")
                                               : QString();
    }
    bool open() override {
        // Both flags are worked out before the base class opens the port, because its result has
        // to follow the number the port has at that moment.
        denyAccess = denied_.count(portNumber()) > 0;
        inUse = busy_.count(portNumber()) > 0;
        return FakeSerialPort::open();
    }

private:
    // Held by reference, so a port sees what a test puts into the sets after Make as well; the
    // sets must live for as long as the port is used.
    const std::set<int>& generators_;
    const std::set<int>& denied_; // generators this user may not open
    const std::set<int>& busy_;   // generators another program holds
    Note note_;
};

// Both values differ from what ChannelsReset looks for, a ceiling of 8000000 and a multiplier of
// 1, so a channel that start-up passed over keeps the reset from being noted.
constexpr double BeforeMaxFrequency = 1.0;
constexpr double BeforeMultiplier = 3.0;

// The core objects of one run, the recording fakes around them and the notes they take.
class Rig {
public:
    Rig() {
        EnsureCoreApplication();
        // Leftovers that start-up must replace.
        for (ChannelState& c : engine.channels) {
            c.clientNames = QStringLiteral("before");
            c.clientEmails = QStringLiteral("before@example.org");
            // Set on every channel, so a test that finds a channel without a generator after Start
            // has seen start-up clear the mark.
            c.GeneratorPresent = true;
            c.maxFrequency = BeforeMaxFrequency;
            c.multiplier = BeforeMultiplier;
            c.applyPattern = 2;
            c.applyPosition = 7;
        }
        // Any index other than -1 would do: the log can show "[no open channel]" only once the
        // value has changed to -1.
        engine.values.openChannel = 5;
    }

    // Builds the search and the lifecycle around this Rig's engine, texts and fakes. A second call
    // replaces these two and keeps the rest, so a test can go on with another folder and the ports
    // already in the bank. The files are watched from their content at this point, so call it
    // after WriteConfig and WriteChannelData. Whatever folder is given, the watch stays on dir.
    void Make(const QString& folder) {
        discovery = std::make_unique<GeneratorDiscovery>(
            engine,
            [this] { return std::make_unique<NamedPort>(generatorPorts, deniedPorts, busyPorts, note); },
            texts, dialogs, view);
        lifecycle = std::make_unique<Lifecycle>(
            folder, Lifecycle::Core{engine, timer, *discovery, applyTable, texts, view, toolTips},
            Lifecycle::Platform{dialogs, mail, clock, guard, launcher, [this] { note("events"); }});
        // StuckMail delivers nothing, so Quit waits the full time when a message is pending; a
        // short wait keeps that test quick.
        lifecycle->setMailWaitMs(50);
        WatchFiles();
    }
    void Make() { Make(dir.path()); }

    // Puts each record in quotation marks on a line of its own, so Text8=12 is stored as
    // "Text8=12" with the marks. A failed ASSERT leaves this helper but not the test that called
    // it.
    void WriteConfig(const QStringList& records) {
        QStringList lines;
        for (const QString& r : records)
            lines.append(u'"' + r + u'"');
        ASSERT_EQ(WriteTextLines(dir.filePath("HalvexConfig.txt"), lines), FileError::None);
    }
    // The keys are channel indexes counted from 0. Channels left out get empty strings, so both
    // lists have ChannelCount entries whatever the test passes. The map is taken by value because
    // operator[], used for the lookup, is not available on a const map.
    void WriteChannelData(std::map<int, QPair<QString, QString>> clients) {
        QStringList names, emails;
        for (int i = 0; i < ChannelCount; ++i) {
            names.append(clients.count(i) ? clients[i].first : QString());
            emails.append(clients.count(i) ? clients[i].second : QString());
        }
        ASSERT_EQ(SaveChannelData(dir.path(), names, emails), FileError::None);
    }
    // A file that cannot be opened gives the same empty array as an empty file, which is why Noted
    // also asks Exists before it calls a file written.
    QByteArray FileBytes(const QString& name) const {
        QFile f(dir.filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    bool Exists(const QString& name) const { return QFile::exists(dir.filePath(name)); }

    // True when all channels have the start-up defaults; one exception is enough for false. A
    // channel whose generator has a lower ceiling, such as 20000, is such an exception.
    bool ChannelsReset() const {
        for (const ChannelState& c : engine.channels)
            if (c.multiplier != 1.0 || c.maxFrequency != 8000000.0 || c.applyPattern != 0 ||
                c.applyPosition != 0)
                return false;
        return true;
    }
    // Turns false again as soon as stored client data is loaded, so Noted has to catch the empty
    // state at a call made between the two.
    bool NamesCleared() const {
        for (const ChannelState& c : engine.channels)
            if (!c.clientNames.isEmpty() || !c.clientEmails.isEmpty())
                return false;
        return true;
    }

    // Notes a call after the changes of state seen since the call before it.
    void Noted(const QString& call) {
        // Logs a state when it turns true and stays silent while it lasts. Because the last value
        // is stored either way, a state that went away and came back is logged again.
        const auto changed = [&](const char* what, bool now, bool& seen) {
            if (now && !seen)
                log.append(QString::fromLatin1(what));
            seen = now;
        };
        changed("[names cleared]", NamesCleared(), namesCleared_);
        // Changes that fall between the same two calls come out in the order of these checks, not
        // in the order they happened. At Quit, for example, the stopped timer and both written
        // files are found together at the first write to a port.
        changed("[no open channel]", engine.values.openChannel == -1, noOpenChannel_);
        changed("[timer on]", timer.isEnabled(), timerOn_);
        // The timer is off before start-up too, so being off counts only after an earlier call has
        // seen it on. Without that condition the first note of a run would report "[timer off]".
        changed("[timer off]", seenTimerOn_ && !timer.isEnabled(), timerOff_);
        seenTimerOn_ = seenTimerOn_ || timer.isEnabled();
        changed("[channels reset]", ChannelsReset(), channelsReset_);
        // Compares the content and not the time of writing: a file saved again with the same bytes
        // is not noted.
        changed("[configuration written]",
                Exists("HalvexConfig.txt") && FileBytes("HalvexConfig.txt") != config_, configWritten_);
        changed("[channel data written]",
                Exists("ChannelData.txt") && FileBytes("ChannelData.txt") != channels_, channelsWritten_);
        // The search notes many calls; one line stands for all of them.
        if (!(call == u"discovery" && !log.isEmpty() && log.last() == u"discovery"))
            log.append(call);
    }
    // Starts watching the files from what they hold now.
    void WatchFiles() {
        // Clears the flags for the two files but not those for the timer, names and channels, so a
        // later log does not repeat "[timer on]" for a timer that was already seen running.
        config_ = FileBytes("HalvexConfig.txt");
        channels_ = FileBytes("ChannelData.txt");
        configWritten_ = channelsWritten_ = false;
    }

    QTemporaryDir dir;
    QStringList log;
    // What every fake below calls: the state changes seen since the call before, then the call.
    Note note = [this](const QString& call) { Noted(call); };
    ApplyTable applyTable;
    GeneratorBank bank;
    ChannelEngine engine{bank, applyTable};
    SchedulerTimer timer{engine};
    LanguageTable texts;
    ChannelToolTips toolTips{texts};
    // Takes a copy of note, as the dialogs and the guard do, so note must be declared above them.
    // The copies still reach this Rig's log through the captured this.
    RecordingView view{note};
    NotingDialogs dialogs{note};
    NotingGuard guard{note};
    FakeLauncher launcher;
    StuckMail mail;
    FixedClock clock{{}, "22/12/2026", "13:45:07"};
    // Port numbers count from 1 and channel indexes from 0: a 2 in here puts the generator on
    // engine.channels[1], which messages call Channel 2.
    std::set<int> generatorPorts;
    std::set<int> deniedPorts; // of generatorPorts, those that refuse this user
    std::set<int> busyPorts;   // of generatorPorts, those another program holds
    // The search and the lifecycle come last because they are given references to the members
    // above. Members are destroyed in reverse order, so these two go first, the lifecycle before
    // the search.
    std::unique_ptr<GeneratorDiscovery> discovery;
    std::unique_ptr<Lifecycle> lifecycle;

private:
    bool namesCleared_ = false, noOpenChannel_ = false, timerOn_ = false, timerOff_ = false,
         seenTimerOn_ = false, channelsReset_ = false, configWritten_ = false, channelsWritten_ = false;
    QByteArray config_, channels_;
};

// Inheriting from Rig lets a TEST_F use its members directly. Tests that walk through a table make
// a Rig of their own for each case, so no file, note or scripted answer carries over.
class LifecycleTest : public ::testing::Test, public Rig {};

// Written the way NotingDialogs joins a call: its kind, a colon, the title, a bar and the text.
// The two notices below stop at their last colon, and the tests add one line for each port.
const QString NoGeneratorQuestion = QStringLiteral(
    "ask:Confirm Quit|No Frequency Generators Detected. Do you want to check your driver installation?");
const QString DefaultTip = QStringLiteral("Click here to control this channel.");
const QString InUseNotice = QStringLiteral(
    "tell:Halvex|Another program is using these serial ports. Close it, then press Rescan Ports:");
const QString AccessNotice = QStringLiteral(
    "tell:Halvex|This user may not open these serial ports. Add the user to the group that owns the device "
    "(dialout on Debian), then log out and log in again:");

// Gives the calls channel by channel, caption before tooltip. Index 0 gives "caption:0:1\n0%" and
// then "toolTip:0:" with the default tip: the call carries the index, the caption the number shown
// to the operator.
QStringList ChannelButtonCalls() {
    QStringList calls;
    for (int i = 0; i < ChannelCount; ++i) {
        calls.append(QStringLiteral("caption:%1:%2\n0%").arg(i).arg(i + 1));
        calls.append(QStringLiteral("toolTip:%1:").arg(i) + DefaultTip);
    }
    return calls;
}

TEST_F(LifecycleTest, StartRunsItsStepsInOrder) {
    // Both records can be followed through the log: Text8=12 returns as showRefreshRate:12 and
    // Combo2=3 as applyPatterns:3. The client stored at index 3 returns near the end as
    // toolTip:3:Ann.
    WriteConfig({"Text8=12", "Combo2=3"});
    WriteChannelData({{3, {"Ann", "ann@example.org"}}});
    dialogs.answers = {false};
    Make();
    ASSERT_TRUE(lifecycle->Start());

    QStringList expected = {// the configuration (the Apply entry is held back), with the option defaults
                            "configuration", "showConfiguration", "events",
                            // the language, then the single-copy check
                            "selectedLanguageOption", "applyLanguage", "acquire",
                            // the generators' ports begin to open, for the count the window holds
                            "generatorCountText",
                            // the splash, the emptied client data, the caption, no open channel
                            "showSplash:Please wait for Halvex to load ...", "[names cleared]", "events",
                            "windowCaption:Halvex v1.24a 19200 baud" + AboutText(), "[no open channel]"};
    expected += ChannelButtonCalls();
    expected += {// the Apply list, the database, the refresh rate, the search and the driver question
                 "applyPatterns:3", "readCatalogue", "events", "refreshRateText", "showRefreshRate:12",
                 "generatorCountText", "discovery", NoGeneratorQuestion,
                 // the timer, the channels' defaults, the stored client data, the splash hidden
                 "[timer on]", "[channels reset]", "toolTip:3:Ann", "hideSplash"};
    // Compares the whole log, so an extra call fails the test just as a missing or misplaced one
    // does.
    EXPECT_EQ(log, expected);
}

// Started where its files were not, the caption names the folder that holds them, in the language read.
TEST_F(LifecycleTest, TheCaptionNamesTheFolderOfTheFilesWhenTheyWereNotWhereItStarted) {
    const QString languages = QStringLiteral(HALVEX_LANGUAGES_DIR);
    QDir().mkpath(dir.filePath("Languages"));
    for (const QString& name : QDir(languages).entryList(QDir::Files))
        QFile::copy(QDir(languages).filePath(name), dir.filePath("Languages/" + name));
    for (const auto& [config, words] :
         {std::pair<QString, QString>{"Option4=True", "Files in"}, {"Option10=True", "Dateien in"}}) {
        WriteConfig({config});
        dialogs.answers = {false};
        Make();
        // Belongs between Make and Start: each Make creates a new lifecycle without this setting,
        // and Start is what writes the caption.
        lifecycle->setFolderShown(true);
        // Both rounds use the same Rig, so the notes of the English one are dropped before the
        // German one starts.
        log.clear();
        ASSERT_TRUE(lifecycle->Start());
        const QString caption = "windowCaption:Halvex v1.24a 19200 baud" + AboutText() + " - " + words + " " +
                                QDir::toNativeSeparators(dir.path());
        EXPECT_TRUE(log.contains(caption)) << log.filter("windowCaption").join(", ").toStdString();
    }
}

TEST_F(LifecycleTest, ASecondCopyIsRefusedInTheConfiguredLanguageAndNothingIsSaved) {
    const QString languages = QStringLiteral(HALVEX_LANGUAGES_DIR);
    QDir().mkpath(dir.filePath("Languages"));
    for (const QString& name : QDir(languages).entryList(QDir::Files))
        QFile::copy(QDir(languages).filePath(name), dir.filePath("Languages/" + name));
    WriteConfig({"Option10=True"}); // Deutsch
    guard.free = false;
    Make();
    EXPECT_FALSE(lifecycle->Start());

    // The language is applied twice, once with the configuration that names it and once in the
    // language step. Both come before acquire, so the refusal can already be told in German.
    EXPECT_EQ(log, (QStringList{"configuration", "showConfiguration", "applyLanguage", "events",
                                "selectedLanguageOption", "applyLanguage", "acquire",
                                QString::fromUtf8("tell:Halvex|Halvex l\u00e4uft bereits."), "endProgram"}));
    EXPECT_FALSE(Exists("ChannelData.txt"));
    EXPECT_FALSE(timer.isEnabled());
}

// A running copy that answers comes to the front and the second copy ends without a word.
TEST_F(LifecycleTest, ASecondCopyThatReachesTheRunningOneEndsWithoutAMessage) {
    guard.free = false;
    // This setting is what separates the case from the test above, where the second copy is
    // refused with a message.
    guard.raises = true;
    Make();
    EXPECT_FALSE(lifecycle->Start());
    EXPECT_EQ(guard.raiseAsked, 1);
    EXPECT_FALSE(log.filter("tell:").size() > 0) << log.join(", ").toStdString();
    EXPECT_EQ(log.last(), "endProgram");
    EXPECT_FALSE(Exists("ChannelData.txt"));
    EXPECT_FALSE(timer.isEnabled());
}

TEST_F(LifecycleTest, StartGivesEveryChannelButtonItsNumberAndTheDefaultTip) {
    // No answer is scripted, because the driver question is not asked once a generator has been
    // found.
    generatorPorts = {2};
    Make();
    ASSERT_TRUE(lifecycle->Start());
    for (int i = 0; i < ChannelCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(view.captions[i], QString::number(i + 1) + "\n0%");
        EXPECT_EQ(view.toolTips[i], DefaultTip);
        // Only the generator that the search found is present.
        EXPECT_EQ(engine.channels[std::size_t(i)].GeneratorPresent, i == 1);
        EXPECT_TRUE(engine.channels[std::size_t(i)].clientNames.isEmpty());
        EXPECT_TRUE(engine.channels[std::size_t(i)].clientEmails.isEmpty());
    }
}

TEST_F(LifecycleTest, TheHeldBackApplyPatternIsSelectedWhenTheListHoldsIt) {
    // The list has 28 entries, so 27 is the last one that can be selected. A held 28 or -1 lies
    // outside it and falls back to 0, as does a configuration without the record.
    const struct {
        std::optional<int> held;
        int selected;
    } cases[] = {{std::nullopt, 0}, {5, 5}, {0, 0}, {27, 27}, {28, 0}, {-1, 0}};
    for (const auto& c : cases) {
        // The -99 only labels the case without a record in a failure message.
        SCOPED_TRACE(c.held.value_or(-99));
        Rig rig;
        if (c.held)
            rig.WriteConfig({QStringLiteral("Combo2=%1").arg(*c.held)});
        rig.dialogs.answers = {false};
        rig.Make();
        ASSERT_TRUE(rig.lifecycle->Start());
        EXPECT_EQ(rig.view.applyNames.size(), 28);
        EXPECT_EQ(rig.view.applySelected, c.selected);
    }
}

TEST_F(LifecycleTest, StartKeepsTheRefreshRateInsideItsGuard) {
    // The rate is held between 0.125 and 100: "0", an empty text and "-4" go up to 0.125, and
    // "250" comes down to 100. The interval is 1000 ms divided by the rate, so 8 gives 125 and
    // 0.125 gives 8000. The gate is half the rate, so 8 gives 4 and 100 gives 50.
    const struct {
        const char* typed;
        const char* shown;
        int intervalMs;
        const char* gate;
    } cases[] = {
        {"0", "0.125", 8000, ".0625"}, {"", "0.125", 8000, ".0625"}, {"-4", "0.125", 8000, ".0625"},
        {"250", "100", 10, "50"},      {"100", "100", 10, "50"},     {"8", "8", 125, "4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        Rig rig;
        rig.view.rateText = c.typed;
        rig.dialogs.answers = {false};
        rig.Make();
        ASSERT_TRUE(rig.lifecycle->Start());
        // Stops here when no rate was shown, because the lines below read the optional's value.
        ASSERT_TRUE(rig.view.rate);
        EXPECT_EQ(rig.view.rate->fieldText, c.shown);
        EXPECT_EQ(rig.view.rate->intervalMs, c.intervalMs);
        EXPECT_EQ(rig.view.rate->gateHertz, c.gate);
    }
}

// The installer runs, and the program ends, only when it is there; without it Yes tells so and the
// program goes on as on No.
TEST(Lifecycle, TheDriverQuestionRunsTheInstallerWhenItIsThereAndGoesOnOtherwise) {
    // The real messages can hold the installer's path, which lies in a folder that exists only
    // once the case has its Rig. The table uses these two markers, and the loop puts the full text
    // in their place.
    const QString NotStarted = QStringLiteral("<the operator is told the installer did not start>");
    const QString NotThere = QStringLiteral("<the operator is told there is no installer to run>");
    const struct {
        const char* what;
        bool generator;
        std::deque<bool> answers;
        bool installerStarts;
        bool runs;
        QStringList tail;       // the log from the search on
        std::set<int> more{};   // further generator ports
        std::set<int> denied{}; // generator ports this user may not open
        std::set<int> busy{};   // generator ports another program holds
        bool installerThere = true;
    } cases[] = {
        {"the only adapter refuses this user: told how to get access, no driver question",
         false,
         {},
         false,
         true,
         {"discovery", AccessNotice + "\nChannel 4: Permission denied", "[timer on]", "[channels reset]",
          "hideSplash"},
         {4},
         {4}},
        {"every adapter refuses this user: each is named",
         false,
         {},
         false,
         true,
         {"discovery", AccessNotice + "\nChannel 4: Permission denied\nChannel 9: Permission denied",
          "[timer on]", "[channels reset]", "hideSplash"},
         {4, 9},
         {4, 9}},
        {"one generator found, one refused: the operator is told all the same",
         true,
         {},
         false,
         true,
         {"discovery", "write:2:bf000000000", "discovery", AccessNotice + "\nChannel 1: Permission denied",
          "[timer on]", "[channels reset]", "hideSplash"},
         {1},
         {1}},
        {"the only adapter is held by another program: told which, no driver question",
         false,
         {},
         false,
         true,
         {"discovery", InUseNotice + "\nChannel 4: Permission error while locking the device", "[timer on]",
          "[channels reset]", "hideSplash"},
         {4},
         {},
         {4}},
        {"one adapter refuses this user, another is held: each notice names its own",
         false,
         {},
         false,
         true,
         {"discovery", AccessNotice + "\nChannel 4: Permission denied",
          InUseNotice + "\nChannel 9: Permission error while locking the device", "[timer on]",
          "[channels reset]", "hideSplash"},
         {4, 9},
         {4},
         {9}},
        {"a generator is found: no question",
         true,
         {},
         false,
         true,
         {"discovery", "write:2:bf000000000", "discovery", "[timer on]", "[channels reset]", "hideSplash"}},
        {"No: the program runs on",
         false,
         {false},
         false,
         true,
         {"discovery", NoGeneratorQuestion, "[timer on]", "[channels reset]", "hideSplash"}},
        {"Yes: the installer starts and the program ends",
         false,
         {true},
         true,
         false,
         {"discovery", NoGeneratorQuestion, "showSplash:Running driver install ...", "paintSplash",
          "endProgram"}},
        {"Yes, the installer is there but does not start: told so, and the program ends",
         false,
         {true},
         false,
         false,
         {"discovery", NoGeneratorQuestion, "showSplash:Running driver install ...", "paintSplash",
          NotStarted, "endProgram"}},
        {"Yes, but there is no installer: told so, and the program runs on",
         false,
         {true},
         false,
         true,
         {"discovery", NoGeneratorQuestion, NotThere, "[timer on]", "[channels reset]", "hideSplash"},
         {},
         {},
         {},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Rig rig;
        // The path comes from the first generator model and is taken relative to the case's own
        // folder, so the file created below is found there and nowhere else.
        const QString installer =
            QDir(rig.dir.path()).filePath(GeneratorModels().front()->driverInstallerPath());
        if (c.installerThere) {
            ASSERT_TRUE(QDir().mkpath(QFileInfo(installer).path()));
            // Any content will do: the launcher is a fake, and what counts is that the file
            // exists.
            ASSERT_EQ(WriteTextLines(installer, {"installer"}), FileError::None);
        }
        rig.generatorPorts = c.generator ? std::set<int>{2} : std::set<int>{};
        rig.generatorPorts.insert(c.more.begin(), c.more.end());
        rig.deniedPorts = c.denied;
        rig.busyPorts = c.busy;
        rig.dialogs.answers = c.answers;
        rig.launcher.starts = c.installerStarts;
        rig.WriteConfig({"Text8=8"});
        rig.Make();
        // Read before Start and compared after it, so the check holds for cases that run on as
        // well as for those that end.
        const QByteArray config = rig.FileBytes("HalvexConfig.txt");
        EXPECT_EQ(rig.lifecycle->Start(), c.runs);

        QStringList tail = c.tail;
        // Changes only the entries that contain the marker, so cases without it keep their log as
        // written. The path follows the text on a line of its own.
        tail.replaceInStrings(NotStarted, "tell:Confirm Quit|" +
                                              LanguageTable::BuiltInText(u"DriverNotStartedText") + u'\n' +
                                              QDir::toNativeSeparators(installer));
        // Where the adapter's driver comes with the system, the operator is told how to reach the ports.
        tail.replaceInStrings(NotThere,
                              "tell:Confirm Quit|" +
                                  (DriverComesWithSystem ? LanguageTable::BuiltInText(u"DriverWithSystemText")
                                                         : LanguageTable::BuiltInText(u"DriverNotFoundText") +
                                                               u'\n' + QDir::toNativeSeparators(installer)));
        // Start asks for the count twice, early on when the ports begin to open and again right
        // before the search. Taking the last one leaves the log from the search onwards.
        EXPECT_EQ(rig.log.mid(rig.log.lastIndexOf("generatorCountText") + 1), tail);
        // In this table the program ends exactly where the installer was launched, even when it
        // then failed to start, so c.runs also says whether the launcher was called.
        EXPECT_EQ(rig.launcher.started, c.runs ? QStringList{} : QStringList{installer});
        EXPECT_EQ(rig.timer.isEnabled(), c.runs);
        EXPECT_EQ(rig.ChannelsReset(), c.runs);
        EXPECT_EQ(rig.view.ended, c.runs ? 0 : 1);
        // An answer left over would mean that a question the case expects was not asked.
        EXPECT_TRUE(rig.dialogs.answers.empty());
        // Nothing is saved on the way out.
        EXPECT_FALSE(rig.Exists("ChannelData.txt"));
        EXPECT_EQ(rig.FileBytes("HalvexConfig.txt"), config);
    }
}

// A generator of another kind, whose frequencies an Apply pattern may lift only to 20 kHz.
class LowCeilingModel : public GeneratorModel {
public:
    QString name() const override { return QStringLiteral("low"); }
    bool isAdapter(QStringView) const override { return false; }
    std::optional<QString> adapterName(quint16) const override { return std::nullopt; }
    LineSettings lineSettings() const override { return DdsGeneratorModel().lineSettings(); }
    // Gives the same byte for any setting and value, as the test using this model looks at the
    // ceiling and not at what is sent.
    std::optional<QByteArray> command(GeneratorSetting, double, double) const override { return "x"; }
    QByteArray lineEnd() const override { return "\n"; }
    double frequencyCeiling() const override { return 20000; }
    QString driverInstallerPath() const override { return {}; }
    QString captionKey() const override { return {}; }
};

// Each channel's ceiling is its generator's: 8 MHz for the program's own, and for a channel without one.
TEST_F(LifecycleTest, StartGivesEveryChannelItsMultiplierAndCeiling) {
    const LowCeilingModel low;
    // The bank counts from 0, so this port belongs to the channel shown as 41. Its ceiling of
    // 20000 has to survive the search, which finds generators on ports 1 and 127.
    bank.setPort(40, std::make_unique<FakeSerialPort>(), low);
    generatorPorts = {1, 127};
    view.countText = "2";
    Make();
    ASSERT_TRUE(lifecycle->Start());
    EXPECT_TRUE(timer.isEnabled());
    for (int i = 0; i < ChannelCount; ++i) {
        SCOPED_TRACE(i);
        const ChannelState& c = engine.channels[std::size_t(i)];
        EXPECT_EQ(c.multiplier, 1.0);
        EXPECT_EQ(c.maxFrequency, i == 40 ? 20000.0 : 8000000.0);
        EXPECT_EQ(c.applyPattern, 0);
        EXPECT_EQ(c.applyPosition, 0);
    }
}

TEST_F(LifecycleTest, TheChannelDataNamesTheButtonsOfTheChannelsThatHaveClients) {
    // The three records cover a full client, an address without a name and a name without an
    // address. The tooltip follows the name alone: index 5 gets its address back but keeps the
    // default tip, while 126 shows "Bo".
    WriteChannelData({{0, {"Ann", "ann@example.org"}}, {5, {"", "nobody@example.org"}}, {126, {"Bo", ""}}});
    dialogs.answers = {false};
    Make();
    ASSERT_TRUE(lifecycle->Start());
    const std::map<int, QPair<QString, QString>> expected = {
        {0, {"Ann", "ann@example.org"}}, {5, {"", "nobody@example.org"}}, {126, {"Bo", ""}}, {1, {"", ""}}};
    for (const auto& [channel, client] : expected) {
        SCOPED_TRACE(channel);
        EXPECT_EQ(engine.channels[std::size_t(channel)].clientNames, client.first);
        EXPECT_EQ(engine.channels[std::size_t(channel)].clientEmails, client.second);
        EXPECT_EQ(view.toolTips[channel], client.first.isEmpty() ? DefaultTip : client.first);
        // A named button keeps its name when the channel is first loaded; only the default gives way.
        EXPECT_EQ(toolTips.shows(channel),
                  client.first.isEmpty() ? ChannelToolTips::Shows::Default : ChannelToolTips::Shows::Names);
    }
}

// A started program with generators on ports 2 and 4 and a client on channel 5.
class QuitTest : public LifecycleTest {
protected:
    QuitTest() {
        generatorPorts = {2, 4};
        view.countText = "2";
        Make();
        // EXPECT is used because ASSERT returns from the function it stands in, which a
        // constructor does not allow.
        EXPECT_TRUE(lifecycle->Start());
        // Set after Start, which empties the client data of all channels on its way.
        engine.channels[4].clientNames = "Cy";
        engine.channels[4].clientEmails = "cy@example.org";
        // Watching starts afresh and the log is emptied, so what a test reads afterwards comes
        // from Quit and not from start-up.
        WatchFiles();
        log.clear();
    }
};

TEST_F(QuitTest, NoDoesNothing) {
    dialogs.answers = {false};
    EXPECT_FALSE(lifecycle->Quit());
    // The question is the whole log: after No, not even the splash is shown or the configuration
    // read from the window.
    EXPECT_EQ(log, QStringList{"ask:Confirm Quit|Are you sure you want to quit?"});
    EXPECT_TRUE(timer.isEnabled());
    EXPECT_FALSE(Exists("HalvexConfig.txt"));
    EXPECT_FALSE(Exists("ChannelData.txt"));
    EXPECT_EQ(view.ended, 0);
}

TEST_F(QuitTest, YesSavesSilencesAndEndsInThatOrder) {
    dialogs.answers = {true};
    EXPECT_TRUE(lifecycle->Quit());
    // The window is asked for its configuration while the timer still runs or has just stopped;
    // the save and the stopped timer show at the next noted call, the first write. Both generators
    // are sent zero before the program ends.
    EXPECT_EQ(log,
              (QStringList{"ask:Confirm Quit|Are you sure you want to quit?",
                           "showSplash:Please wait while Halvex unloads ...", "paintSplash", "configuration",
                           "[timer off]", "[configuration written]", "[channel data written]",
                           "write:2:bf000000000", "write:4:bf000000000", "endProgram"}));
    EXPECT_TRUE(FileBytes("HalvexConfig.txt").contains("Text8=8"));
    const QStringList channelData = ReadTextLines(dir.filePath("ChannelData.txt")).lines;
    ASSERT_EQ(channelData.size(), 2 * ChannelCount);
    EXPECT_EQ(channelData[8], "Cy");
    EXPECT_EQ(channelData[9], "cy@example.org");
    // Channels keep their states; only the generators are silent.
    EXPECT_TRUE(engine.channels[1].GeneratorPresent);
}

TEST_F(QuitTest, WaitsForTheReportsStillBeingSentAndLogsTheRestAsNotSent) {
    mail.send({"cy@example.org", "Report", "Body"});
    dialogs.answers = {true};
    EXPECT_TRUE(lifecycle->Quit());
    // Cut after the write to the last generator, so the splash about the mail must come once both
    // generators have been silenced: waiting for mail does not delay that.
    EXPECT_EQ(log.mid(log.indexOf("write:4:bf000000000") + 1),
              (QStringList{"showSplash:Please wait while Halvex sends the last e-mail reports ...",
                           "paintSplash", "endProgram"}));
    EXPECT_EQ(mail.pending(), 0);
    const QStringList emailLog = ReadTextLines(dir.filePath("Email.log")).lines;
    // One message was given up, so one entry is expected, and it names the recipient as well as
    // the reason.
    ASSERT_EQ(emailLog.size(), 1);
    EXPECT_TRUE(emailLog[0].contains("cy@example.org"));
    EXPECT_TRUE(emailLog[0].contains("Halvex ended before the report was delivered"));
}

// Warnings of the start-up and Quit code, caught while a test runs.
QStringList caughtWarnings;
// Qt takes a plain function here, which cannot capture anything, so the warnings go into a list
// outside the tests. Messages of other kinds or categories are dropped while this handler is
// installed.
void CatchWarning(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg && QByteArray(context.category) == "halvex.operations")
        caughtWarnings.append(message);
}

TEST_F(QuitTest, EndsEvenWhenEveryWriteFailsAndSaysWhichSavesFailed) {
    // A working folder that has gone away takes no file; ports that take nothing.
    Make(dir.filePath("gone"));
    // Indexes 1 and 3 are ports 2 and 4. They are still in the bank from the fixture's Start,
    // because the second Make replaced only the search and the lifecycle.
    for (int channel : {1, 3})
        static_cast<FakeSerialPort*>(bank.port(channel))->failWrites = true;
    mail.send({"cy@example.org", "Report", "Body"});
    dialogs.answers = {true};
    caughtWarnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(CatchWarning);
    const bool ended = lifecycle->Quit();
    // Put back before the first check, so an ASSERT that leaves the test early cannot leave the
    // catching handler in place.
    qInstallMessageHandler(previous);

    EXPECT_TRUE(ended);
    EXPECT_EQ(view.ended, 1);
    EXPECT_FALSE(timer.isEnabled());
    // One warning for each file, the configuration first. The size has to be right before the
    // entries are read by index.
    ASSERT_EQ(caughtWarnings.size(), 2);
    EXPECT_TRUE(caughtWarnings[0].contains("configuration"));
    EXPECT_TRUE(caughtWarnings[1].contains("names and e-mail addresses"));
    // The operator learns which files were not saved, and which generators 0 Hz did not reach, once
    // every generator has been sent it, before the end.
    const QString told = "tell:" + MainWindowCaption() + "|" + texts.text(u"QuitNotSavedText") + "\n\n" +
                         QDir::toNativeSeparators(dir.filePath("gone/HalvexConfig.txt")) + "\n" +
                         QDir::toNativeSeparators(dir.filePath("gone/ChannelData.txt")) + "\n\n" +
                         texts.text(u"QuitNotSilencedText") + "\n\nChannel 2\nChannel 4";
    const qsizetype toldAt = log.indexOf(told);
    // indexOf compares whole entries, so the unsaved files and the generators that were not
    // silenced must stand together in a single message with exactly this text.
    ASSERT_GE(toldAt, 0) << log.join("\n").toStdString();
    EXPECT_GT(toldAt, log.lastIndexOf(QRegularExpression("^write:")));
    EXPECT_LT(toldAt, log.indexOf("endProgram"));
}

// With the files saved, a generator that 0 Hz did not reach is told alone: it may go on sending after
// the program has ended. The generator after it is silenced all the same.
TEST_F(QuitTest, NamesTheGeneratorsItCouldNotSilence) {
    static_cast<FakeSerialPort*>(bank.port(1))->failWrites = true;
    dialogs.answers = {true};
    ASSERT_TRUE(lifecycle->Quit());
    EXPECT_EQ(dialogs.told, QStringList({MainWindowCaption() + "|" + texts.text(u"QuitNotSilencedText") +
                                         "\n\nChannel 2"}));
    // Read from the port's own record, which keeps the line end that the log trims. The failure on
    // port 2 comes first, so this shows that Quit carried on to port 4.
    EXPECT_EQ(static_cast<FakeSerialPort*>(bank.port(3))->writes.last(), "bf000000000\n");
    EXPECT_LT(log.indexOf(QRegularExpression("^tell:")), log.indexOf("endProgram")) << "told before the end";
}

// Each save that fails is named alone; with both saved nothing is told.
TEST_F(QuitTest, TellsOnlyTheSaveThatFailed) {
    // The rounds share the fixture's engine and ports and differ in the folder, where one of the
    // two names is taken.
    for (const char* blocked : {"HalvexConfig.txt", "ChannelData.txt"}) {
        SCOPED_TRACE(blocked);
        QTemporaryDir folder;
        ASSERT_TRUE(QDir(folder.path()).mkdir(blocked)); // a folder in the file's place
        Make(folder.path());
        // Each round uses up one answer and adds to what was told, so the answer is scripted anew
        // and the list emptied.
        dialogs.answers = {true};
        dialogs.told.clear();
        ASSERT_TRUE(lifecycle->Quit());
        // The list must match exactly: one message with one path, without the file that was saved
        // and without any generator, since the ports accept their writes here.
        EXPECT_EQ(dialogs.told, QStringList({MainWindowCaption() + "|" + texts.text(u"QuitNotSavedText") +
                                             "\n\n" + QDir::toNativeSeparators(folder.filePath(blocked))}));
    }
}

} // namespace
} // namespace halvex::test

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "EngineFixture.h"
#include "FakeMailService.h"
#include "ScriptedDialogs.h"

#include "i18n/LanguageTable.h"
#include "operations/ChannelOperations.h"
#include "operations/ChannelWindow.h"
#include "support/Clock.h"
#include "support/TextFile.h"

#include <QDir>
#include <QTemporaryDir>

#include <array>

namespace halvex::test {

// The main window as the channel operations see it: the operator's fields as plain values, and a
// journal of what the operations showed, in order. A channel file's settings land in the fields they
// name, as the window's controls take them.
class FakeChannelWindow : public ChannelWindow, public OperatorFields {
public:
    // Each tip starts as the default text of a freshly built LanguageTable, so a tip that reads
    // otherwise has been set since.
    FakeChannelWindow() { tips.fill(LanguageTable().text(u"DefaultControlToolTipText")); }

    // The operator's fields.
    ProgramOptions fieldOptions;
    // Only a Select setting for Option1, Option2 or Option3 moves this inside the class;
    // showOptions leaves it alone.
    Waveform fieldWaveform = Waveform::Square;
    QString names, emails, notesText;
    // applySetting appends to its four lists and clearSelection empties them. selection() hands
    // out a reference to this member, so a caller that keeps it sees later changes.
    ProgramSelection fieldSelection;
    bool boxVisible = false;
    QStringList boxPrograms; // List9
    int stepRow = -1;        // the selected row of List7
    QString elapsed;         // Text9
    std::array<QString, ChannelCount> tips;

    // What was shown.
    QStringList journal;
    QString clientTitle, boxTitle;
    QStringList boxSteps;
    // Written by selectStepRow, while selectedStepRow() answers from stepRow. A row the operations
    // select therefore does not become the operator's row; a test sets stepRow itself.
    int selectedRow = -1;
    bool controlsEnabled = true;
    // Stays -1 until focusChannelButton is called, then holds the last channel focused.
    int focused = -1;
    QStringList notices;
    // Lets a test act in the middle of an operation: showOptions calls it last, when fieldOptions
    // already holds the new values. Left empty, it is skipped.
    std::function<void()> onShowOptions;

    ProgramOptions options() const override { return fieldOptions; }
    Waveform waveform() const override { return fieldWaveform; }
    QString clientNames() const override { return names; }
    QString clientEmails() const override { return emails; }
    QString notes() const override { return notesText; }
    const ProgramSelection& selection() const override { return fieldSelection; }
    // Gathers the fields anew at each call, so the result is a snapshot that later edits do not
    // reach.
    ChannelOptions channelOptions() const override {
        ChannelOptions o;
        o.repeatEachFrequency = fieldOptions.repeatEachFrequency;
        o.repeatEachSet = fieldOptions.repeatEachSet;
        o.repeatProgram = fieldOptions.repeatProgram;
        o.notes = notesText;
        o.names = names;
        o.dutyCycle = fieldOptions.dutyCycle;
        o.emails = emails;
        o.multiplier = fieldOptions.multiplier;
        o.applyPattern = fieldOptions.applyPattern;
        o.waveform = fieldWaveform;
        // The check boxes are bool in the fields and a number in ChannelOptions: gate4Hz true
        // gives gate 1. applySetting goes the other way and takes a number other than 0 as true.
        o.gate = fieldOptions.gate4Hz ? 1 : 0;
        o.skipDuplicates = fieldOptions.skipDuplicates ? 1 : 0;
        o.setNames = fieldSelection.names;
        o.setRows = fieldSelection.rows;
        o.setFrequencies = fieldSelection.frequencies;
        o.steps = fieldSelection.steps;
        return o;
    }
    // Of the selection only the set names go into the log fields; rows, frequencies and steps stay
    // out.
    RunLogWindow runLogFields() const override {
        RunLogWindow w;
        w.names = names;
        w.emails = emails;
        w.notes = notesText;
        w.programs = fieldSelection.names;
        w.multiplier = fieldOptions.multiplier;
        w.duty = fieldOptions.dutyCycle;
        return w;
    }
    bool controlBoxVisible() const override { return boxVisible; }
    // Answers with what setProgramNames stored last, so the operations read back their own writes,
    // as they do with the elapsed text.
    QStringList programNames() const override { return boxPrograms; }
    int selectedStepRow() const override { return stepRow; }
    QString elapsedText() const override { return elapsed; }
    // The channel counts from 0 and must be below ChannelCount, because the array's [] does not
    // check it.
    QString channelToolTip(int channel) const override { return tips[std::size_t(channel)]; }

    // The journal entry comes before the hook, so whatever the hook sets off is journaled after
    // "showOptions".
    void showOptions(const ProgramOptions& o) override {
        journal.append("showOptions");
        fieldOptions = o;
        if (onShowOptions)
            onShowOptions();
    }
    // The plain setters from here on change a field without a journal entry, so an expected
    // journal does not list them.
    void setDutyText(const QString& text) override { fieldOptions.dutyCycle = text; }
    void setMultiplierText(const QString& text) override { fieldOptions.multiplier = text; }
    void setClientNames(const QString& text) override { names = text; }
    void setClientEmails(const QString& text) override { emails = text; }
    void setNotes(const QString& text) override { notesText = text; }
    void setClientTitle(const QString& title) override { clientTitle = title; }
    // Changes neither field nor journal, so a test cannot tell from this window whether it was
    // called.
    void showClientSelection(const QStringList&) override {}
    // applySetting can only append to the lists, so without this step the entries of a newly
    // loaded channel would follow those of the one before.
    void clearSelection() override {
        journal.append("clearSelection");
        fieldSelection = {};
    }
    // Chooses by action first and by control name second. The journal entry is made before either
    // is looked at, so a setting that matches no field still shows there and changes nothing else.
    void applySetting(const ControlSetting& s) override {
        journal.append("apply " + s.control);
        using Action = ControlSetting::Action;
        if (s.action == Action::Append) {
            // The order is that of List2 to List5, which lets the number pick the list: List5
            // gives n = 5 and lists[3], the steps.
            QStringList* lists[] = {&fieldSelection.names, &fieldSelection.rows, &fieldSelection.frequencies,
                                    &fieldSelection.steps};
            // Skips the four letters of "List". Text that is no number gives 0, which the range
            // check below turns away, as it does List12.
            const int n = s.control.mid(4).toInt();
            if (s.control.startsWith(u"List") && n >= 2 && n <= 5)
                lists[n - 2]->append(s.text);
        } else if (s.action == Action::SetText) {
            // The options look the name up first; a null pointer means it is not theirs, and the
            // three client texts are tried next.
            if (QString* field = fieldOptions.field(s.control))
                *field = s.text;
            else if (s.control == u"Text7")
                names = s.text;
            else if (s.control == u"Text13")
                emails = s.text;
            else if (s.control == u"Text6")
                notesText = s.text;
        } else if (s.action == Action::Select) {
            // The name alone decides and the setting's number is not read; with several Select
            // settings the last one wins.
            if (s.control == u"Option1")
                fieldWaveform = Waveform::Square;
            else if (s.control == u"Option2")
                fieldWaveform = Waveform::Sine;
            else if (s.control == u"Option3")
                fieldWaveform = Waveform::Triangle;
        } else if (s.action == Action::SetState) {
            if (s.control == u"Check6")
                fieldOptions.gate4Hz = s.number != 0;
            else if (s.control == u"Check13")
                fieldOptions.skipDuplicates = s.number != 0;
        } else if (s.action == Action::SelectIndex && s.control == u"Combo2") {
            // The index is stored as it comes, without a range check.
            fieldOptions.applyPattern = s.number;
        }
    }
    void reassemble() override { journal.append("reassemble"); }
    void setChannelToolTip(int channel, const QString& tip) override { tips[std::size_t(channel)] = tip; }
    void focusChannelButton(int channel) override { focused = channel; }
    void setControlBoxTitle(const QString& title) override { boxTitle = title; }
    void setSteps(const QStringList& steps) override { boxSteps = steps; }
    void setProgramNames(const QStringList& programs) override { boxPrograms = programs; }
    void selectStepRow(int row) override { selectedRow = row; }
    void setElapsedText(const QString& text) override { elapsed = text; }
    void showControlBox() override {
        journal.append("showControlBox");
        boxVisible = true;
    }
    void hideControlBox() override {
        journal.append("hideControlBox");
        boxVisible = false;
    }
    void setMainControlsEnabled(bool enabled) override {
        journal.append(enabled ? "unlock" : "lock");
        controlsEnabled = enabled;
    }
    // Title and text become one string, "Title|Text", so one comparison covers both.
    void showNotice(const QString& title, const QString& text) override {
        notices.append(title + u'|' + text);
    }
};

// Keeps the lines logged under halvex.operations while it lives.
class OperationsLogCapture {
public:
    // lines is declared ahead of before_ and so exists when the handler goes in. Until the body
    // sets current(), Keep finds null and drops what arrives. Use one capture at a time, since
    // current() is shared by them all.
    OperationsLogCapture() : before_(qInstallMessageHandler(Keep)) { current() = &lines; }
    // The former handler goes back first, so Keep is no longer installed when the pointer is
    // cleared.
    ~OperationsLogCapture() {
        qInstallMessageHandler(before_);
        current() = nullptr;
    }
    QStringList lines;

private:
    // Qt takes a plain function as handler, which has no object to work on; this shared pointer
    // leads Keep to the lines. It returns a reference so that the constructor and destructor can
    // assign to it.
    static QStringList*& current() {
        static QStringList* lines = nullptr;
        return lines;
    }
    // Lines of other categories are dropped and not passed on to before_. The category may be
    // null, and QByteArray compares its characters, not its address.
    static void Keep(QtMsgType, const QMessageLogContext& context, const QString& text) {
        if (current() && context.category && QByteArray(context.category) == "halvex.operations")
            current()->append(text);
    }
    QtMessageHandler before_;
};

// The channel operations on an engine with fake ports, a fake window, scripted dialogs and a fake mail
// service, in a temporary working folder.
class OperationsFixture : public EngineFixture {
public:
    OperationsFixture() {
        // Two programs, name and step at the same index: 727 for 60 seconds, then a sweep from 100
        // to 200 in 60 seconds. Rows and frequencies stay empty.
        window.names = "Ann";
        window.emails = "ann@example.org";
        window.fieldSelection.names = QStringList{"Test pair", "Sweep"};
        window.fieldSelection.steps = QStringList{"727;60", "100-200;60"};
    }

    QString path(const QString& name) const { return dir.filePath(name); }
    QStringList fileLines(const QString& name) const { return ReadTextLines(path(name)).lines; }
    bool exists(const QString& name) const { return QFileInfo::exists(path(name)); }
    // The first line of each run log entry.
    QStringList runLogHeads() const {
        QStringList heads;
        // The words decide, not the place in the entry, so a body line holding " USB Channel "
        // would count as a head too.
        for (const QString& line : fileLines("Halvex.log"))
            if (line.contains(" USB Channel "))
                heads.append(line);
        return heads;
    }
    // The body lines of every mail sent, without the CR LF of each line.
    QList<QStringList> mailBodies() const {
        QList<QStringList> bodies;
        for (const MailMessage& m : mail.sent) {
            QStringList lines = m.body.split("\r\n");
            // Expects a body that ends in CR LF: "a\r\nb\r\n" splits into "a", "b" and an empty
            // piece, which goes here. Without that ending a real line would be lost.
            lines.removeLast();
            bodies.append(lines);
        }
        return bodies;
    }
    // Opens channel `index` on the program of the fixture, as a channel button click does.
    void Open(int index) {
        // The channel gets the window's client before LoadChannel, so both name the same one when
        // the load begins.
        channel(index).clientNames = window.names;
        channel(index).clientEmails = window.emails;
        operations.LoadChannel(index);
        // A failed ASSERT leaves Open but not the test that called it, and the records below then
        // stay uncleared.
        ASSERT_EQ(engine.values.openChannel, index);
        // Drops what the opening itself caused, so a test sees only its own steps. The notices and
        // the other records of the window are kept.
        window.journal.clear();
        dialogs.told.clear();
    }

    // Members are built in this order and destroyed in reverse. operations stays last because its
    // initialiser uses dir, window, dialogs, mail, clock and texts.
    QTemporaryDir dir;
    FakeChannelWindow window;
    ScriptedDialogs dialogs;
    FakeMailService mail;
    // The moment and its two texts are given separately; change them together.
    FixedClock clock{QDateTime(QDate(2026, 5, 4), QTime(10, 0)), "04/05/2026", "10:00:00"};
    LanguageTable texts;
    int eventsRun = 0;
    // The window is passed twice, once as ChannelWindow and once as OperatorFields, as it
    // implements both.
    ChannelOperations operations{
        engine, window, window, texts, {dialogs, mail, clock, [this] { ++eventsRun; }}, dir.path()};
};

// A fresh fixture for one case of a table, inside a test.
class FreshOperations final : public OperationsFixture {
    // gtest leaves TestBody pure virtual; this empty one allows a plain object to be made in a
    // loop. gtest does not run SetUp or TearDown for such an object.
    void TestBody() override {}
};

} // namespace halvex::test

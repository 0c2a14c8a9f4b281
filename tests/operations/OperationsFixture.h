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

// The main window as the channel operations see it: the operator's fields as plain values, and what the
// operations showed. Every call through the window's interfaces counts as one crossing; with
// `editorReadsAllowed` set, a further read of the editor fails the test.
class FakeChannelWindow : public ChannelWindow, public OperatorFields {
public:
    // Each tip starts as the default text of a freshly built LanguageTable, so a tip that reads
    // otherwise has been set since.
    FakeChannelWindow() { tips.fill(LanguageTable().text(u"DefaultControlToolTipText")); }

    // The operator's fields.
    ChannelOptions editorFields;
    ProgramOptions& fieldOptions = editorFields.options;
    QString& names = editorFields.names;
    QString& emails = editorFields.emails;
    QString& notesText = editorFields.notes;
    QStringList applyNames = QStringList{"Frequencies Directly", "1", "2", "3", "4", "5"};
    bool boxVisible = false;
    int stepRow = -1; // the selected row of List7
    QString elapsed;  // Text9
    std::array<QString, ChannelCount> tips;

    // What was shown.
    QString clientTitle, boxTitle;
    QStringList boxSteps, boxPrograms;
    int selectedRow = -1;
    bool controlsEnabled = true;
    int focused = -1;
    int reassembled = 0;
    QStringList notices;
    // Lets a test act in the middle of an operation: showOptions calls it last, when fieldOptions
    // already holds the new values. Left empty, it is skipped.
    std::function<void()> onShowOptions;

    // The crossings into the window, and the editor reads that may still follow (-1: any number).
    mutable int crossings = 0;
    mutable int editorReadsAllowed = -1;

    void setSelection(const QStringList& programs, const QStringList& steps) {
        editorFields.setNames = programs;
        editorFields.steps = steps;
    }
    const QStringList& selectedPrograms() const { return editorFields.setNames; }
    const QStringList& selectedSteps() const { return editorFields.steps; }

    OperatorEditor editor() const override {
        ++crossings;
        if (editorReadsAllowed == 0)
            ADD_FAILURE() << "the editor was read again";
        else if (editorReadsAllowed > 0)
            --editorReadsAllowed;
        OperatorEditor e;
        e.fields = editorFields;
        e.applyPatternNames = applyNames;
        e.captions = {"Frequency Multiplier", "Repeat every frequency", "Repeat each  frequency set",
                      "Repeat complete program", "Duty Cycle"};
        e.controlBoxVisible = boxVisible;
        return e;
    }
    int selectedStepRow() const override { return stepRow; }
    QString elapsedText() const override { return elapsed; }

    void showOptions(const ProgramOptions& o) override {
        ++crossings;
        // The window shows the option fields; the waveform buttons stay as they are.
        const Waveform waveform = fieldOptions.waveform;
        fieldOptions = o;
        fieldOptions.waveform = waveform;
        if (onShowOptions)
            onShowOptions();
    }
    void showLoadedChannel(const ChannelLoadView& view) override {
        ++crossings;
        ProgramOptions options = view.editor.options;
        if (options.applyPattern < 0 || options.applyPattern >= applyNames.size())
            options.applyPattern = fieldOptions.applyPattern;
        editorFields = view.editor;
        fieldOptions = options;
        clientTitle = view.clientTitle;
        if (view.toolTip)
            tips[std::size_t(view.channel)] = *view.toolTip;
        if (view.box) {
            ++reassembled;
            boxTitle = view.box->title;
            boxSteps = view.box->steps;
            boxPrograms = view.box->programs;
            selectedRow = view.box->selectedRow;
            elapsed = view.box->elapsed;
        }
        boxVisible = view.box.has_value();
        controlsEnabled = !boxVisible;
    }
    void clearClient() override {
        ++crossings;
        editorFields.setNames.clear();
        editorFields.setRows.clear();
        editorFields.setFrequencies.clear();
        editorFields.steps.clear();
        names.clear();
        emails.clear();
        notesText.clear();
    }
    void setNotes(const QString& text) override {
        ++crossings;
        notesText = text;
    }
    void setChannelToolTip(int channel, const QString& tip) override {
        ++crossings;
        tips[std::size_t(channel)] = tip;
    }
    void focusChannelButton(int channel) override {
        ++crossings;
        focused = channel;
    }
    void hideControlBox() override {
        ++crossings;
        boxVisible = false;
        controlsEnabled = true;
    }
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
        window.names = "Ann";
        window.emails = "ann@example.org";
        window.setSelection({"Test pair", "Sweep"}, {"727;60", "100-200;60"});
    }

    QString path(const QString& name) const { return dir.filePath(name); }
    QStringList fileLines(const QString& name) const { return ReadTextLines(path(name)).lines; }
    bool exists(const QString& name) const { return QFileInfo::exists(path(name)); }
    // The first line of each run log entry.
    QStringList runLogHeads() const {
        QStringList heads;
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
            lines.removeLast();
            bodies.append(lines);
        }
        return bodies;
    }
    // Opens channel `index` on the program of the fixture, as a channel button click does.
    void Open(int index) {
        channel(index).clientNames = window.names;
        channel(index).clientEmails = window.emails;
        operations.LoadChannel(index);
        ASSERT_EQ(engine.values.openChannel, index);
        window.crossings = 0;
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

// SPDX-License-Identifier: GPL-3.0-or-later
#include "operations/ChannelOperations.h"

#include "database/ProgramOptions.h"
#include "engine/ChannelControl.h"
#include "engine/ChannelEngine.h"
#include "generator/GeneratorBank.h"
#include "i18n/LanguageTable.h"
#include "operations/ClientData.h"
#include "operations/OperationsLog.h"
#include "persistence/ChannelFiles.h"
#include "reporting/EmailReport.h"
#include "support/Dialogs.h"
#include "support/ProgramInfo.h"
#include "support/TextFile.h"

#include <QDir>

#include <algorithm>
#include <cmath>
#include <optional>

namespace halvex {

namespace {

// Turns the operator's clicks into changes of channel state, channel files, log entries and mail.
// LoadChannel moves the window's fields into a channel, builds its step table and records its
// index in engine_.values.openChannel; handlers such as Start and Pause then act on that index and
// return early when it is negative. Closing or erasing sets it back to -1. Fields are read through
// fields_ at the moment they are needed, so what an operation writes through window_ can be read
// back later in it, which makes the order of its calls matter.
QString WholeSeconds(float elapsed) {
    return QString::number(std::floor(double(elapsed)), 'f', 0);
}

// An option number read from a channel file keeps to the range the operator's typing is held to when
// the field is left. A file edited by hand could otherwise run a multiplier of 1e300, whose frequency
// lines are hundreds of digits long, or a duty cycle of 150 %.
void KeepTypedLimits(ProgramOptions& options) {
    for (const FieldBounds& bounds : ClampBoundsTable())
        if (QString* text = options.field(QString::fromLatin1(bounds.control)))
            *text = ClampField(*text, bounds.min, bounds.max);
}

} // namespace

ChannelOperations::ChannelOperations(ChannelEngine& engine, ChannelWindow& window,
                                     const OperatorFields& fields, const LanguageTable& texts,
                                     Services services, QString workingFolder)
    : engine_(engine), window_(window), fields_(fields), texts_(texts), services_(std::move(services)),
      folder_(std::move(workingFolder)), toolTips_(texts) {}

int ChannelOperations::openChannel() const {
    return engine_.values.openChannel;
}

void ChannelOperations::LogRun(RunLogKind kind, int channel, const OperatorEditor& editor) {
    const ChannelOptions& f = editor.fields;
    RunLogWindow w;
    w.names = f.names;
    w.emails = f.emails;
    w.notes = f.notes;
    w.programs = f.setNames;
    w.options = f.options;
    const int apply = f.options.applyPattern;
    if (apply >= 0 && apply < editor.applyPatternNames.size())
        w.applyPattern = editor.applyPatternNames[apply];
    w.captions = editor.captions;
    halvex::WriteRunLog(folder_, kind, QString::number(channel + 1), w, services_.clock);
}

bool ChannelOperations::SaveChannelData() {
    return SaveClientData(folder_, engine_.channels);
}

void ChannelOperations::SaveChannelDataOrTell() {
    if (!SaveChannelData())
        window_.showNotice(texts_.text(u"ChannelFileNotWrittenTitle"),
                           texts_.text(u"ChannelDataNotWrittenText") + QStringLiteral("\n\n") +
                               ClientDataPath(folder_));
}

void ChannelOperations::MailReport(const QStringList& body) {
    MailReport(body, fields_.editor().fields.emails);
}

void ChannelOperations::MailReport(const QStringList& body, const QString& emails) {
    const QStringList refused = halvex::SendEmailReport(folder_, {body, emails}, services_.mail,
                                                        services_.clock, services_.letEventsRun);
    if (!refused.isEmpty())
        window_.showNotice(texts_.text(u"EmailNotSentTitle"),
                           texts_.text(u"EmailRefusedText") + u'\n' + refused.join(u'\n'));
}

void ChannelOperations::LoadChannel(int i) {
    if (i < 0 || i >= ChannelCount)
        return;
    ChannelState& c = engine_.channels[std::size_t(i)];

    // The editor is read once; from here the load works on its values and shows the result at its end.
    const OperatorEditor read = fields_.editor();
    ChannelOptions editor = read.fields;
    // Option fields without a positive number get their fallbacks; a tick may run while events do, and
    // the window holds the fallbacks by then.
    ApplyOptionDefaults(editor.options, [&] {
        window_.showOptions(editor.options);
        if (services_.letEventsRun)
            services_.letEventsRun();
    });
    if (editor.names.isEmpty()) {
        editor.names = c.clientNames;
        editor.emails = c.clientEmails;
    }
    ChannelLoadView view;
    view.channel = i;
    if (c.status == Stopped && c.clientNames != editor.names) {
        if (!services_.dialogs.ask(texts_.text(u"MSGBOX8TEXT"), texts_.text(u"MSGBOX8TITLE")))
            return;
        view.toolTip = toolTips_.Names(i, editor.names);
    }
    view.clientTitle = u' ' + QString::number(i + 1) + QStringLiteral("  ");
    engine_.ShowChannelStatus(i);

    // The editor's content becomes the channel's file only while the channel is stopped and no box is
    // open; every other load reads the channel's own file.
    bool unwritten = false;
    if (c.status == Stopped && !read.controlBoxVisible) {
        unwritten = WriteChannelOptionFile(folder_, i, editor) == ChannelFileWrite::Failed;
        if (unwritten)
            qCWarning(lcOperations).noquote()
                << "the option file of channel" << i + 1 << "could not be written";
        // Kept as the file keeps them, so that the names read back equal the stored ones.
        c.clientNames = ClientText(editor.names);
        c.clientEmails = ClientText(editor.emails);
    }

    if (unwritten) {
        // An older file would bring back a program the operator did not pick: the channel takes what the
        // window holds, and the operator learns that it is not kept.
        editor.names = c.clientNames;
        editor.emails = c.clientEmails;
        services_.dialogs.tell(
            texts_.text(u"ChannelFileNotWrittenText") + QStringLiteral("\n\n") +
                QDir::toNativeSeparators(FindFileNoCase(folder_, ChannelOptionFileName(i))),
            texts_.text(u"ChannelFileNotWrittenTitle"));
    } else {
        // The file's records replace the editor's, over an empty selection.
        editor.setNames.clear();
        editor.setRows.clear();
        editor.setFrequencies.clear();
        editor.steps.clear();
        if (const auto stored = ReadChannelOptionFile(folder_, i, editor)) {
            const int apply = editor.options.applyPattern;
            editor = *stored;
            // An entry the Apply list does not have leaves the list's choice as it was.
            if (editor.options.applyPattern < 0 ||
                editor.options.applyPattern >= read.applyPatternNames.size())
                editor.options.applyPattern = apply;
            KeepTypedLimits(editor.options);
        }
    }

    // The options as they stand now become the channel's.
    LoadedOptions loaded;
    loaded.waveform = editor.options.waveform;
    loaded.gate = editor.options.gate4Hz != 0;
    loaded.skipDuplicates = editor.options.skipDuplicates != 0;
    loaded.dutyText = editor.options.dutyCycle;
    loaded.multiplierText = editor.options.multiplier;
    const RewrittenOptions rewritten = CopyOptionsToChannel(c, loaded);
    editor.options.dutyCycle = rewritten.dutyText;
    editor.options.multiplier = rewritten.multiplierText;

    LoadStepTable(engine_, i, editor.steps);
    view.editor = editor;

    if (editor.steps.isEmpty()) {
        services_.dialogs.tell(texts_.text(u"MSGBOX9TEXT"), texts_.text(u"MSGBOX9TITLE"));
        window_.showLoadedChannel(view);
        return;
    }
    c.applyPattern = std::int16_t(editor.options.applyPattern);
    engine_.values.openChannel = std::int16_t(i);
    ControlBoxView box;
    box.title = QStringLiteral("  ") + texts_.text(u"MSG15") + u' ' + QString::number(i + 1) + u' ';
    if (!c.clientNames.isEmpty() && c.clientNames != u"Names")
        box.title += u'(' + c.clientNames + QStringLiteral(")  ");
    box.steps = StepListLines(c);
    box.programs = editor.setNames;
    openPrograms_ = box.programs;
    if (const std::optional<QString> tip = toolTips_.Programs(i, box.programs))
        view.toolTip = tip;
    box.selectedRow = std::max(c.stepIndex - 1, 0);
    box.elapsed = WholeSeconds(c.elapsed);
    view.box = box;
    window_.showLoadedChannel(view);
    LogRun(RunLogKind::Loaded, i, {editor, read.applyPatternNames, read.captions, true});
}

void ChannelOperations::Start() {
    const int ch = openChannel();
    if (ch < 0 || engine_.channels[std::size_t(ch)].status == Running)
        return;
    if (engine_.bank().generatorGone(ch)) {
        // Nothing is started, mailed or logged for a generator that cannot hear it.
        services_.dialogs.tell(texts_.text(u"StartNotConnectedText"), texts_.text(u"GeneratorNoticeTitle"));
        return;
    }
    SaveChannelDataOrTell();
    const OperatorEditor editor = fields_.editor();
    QStringList body{AboutText(), QString(), QStringLiteral("Your treatment programs are:")};
    body.append(openPrograms_);
    if (!editor.fields.notes.isEmpty()) {
        body.append(QString());
        body.append(editor.fields.notes);
    }
    body.append(QString());
    MailReport(body, editor.fields.emails);
    window_.setNotes(QString());
    StartChannel(engine_, ch, editor.fields.options.repeatProgram);
    LogRun(RunLogKind::Started, ch, editor);
}

void ChannelOperations::Pause() {
    const int ch = openChannel();
    if (ch < 0)
        return;
    const OperatorEditor editor = fields_.editor();
    const bool resumed = PauseChannel(engine_, ch);
    LogRun(resumed ? RunLogKind::Resumed : RunLogKind::Paused, ch, editor);
    MailReport({AboutText(), QString(),
                resumed ? QStringLiteral("Your treatment program has resumed.")
                        : QStringLiteral("Your treatment program has been paused.")},
               editor.fields.emails);
}

void ChannelOperations::Hold() {
    const int ch = openChannel();
    if (ch < 0)
        return;
    const OperatorEditor editor = fields_.editor();
    HoldChannel(engine_, ch, [&](bool released) {
        LogRun(released ? RunLogKind::Resumed : RunLogKind::Paused, ch, editor);
        MailReport({AboutText(), QString(),
                    released
                        ? QStringLiteral("Your normal treatment program has resumed.")
                        : QStringLiteral("Your treatment program has been locked at the current frequency.")},
                   editor.fields.emails);
    });
}

void ChannelOperations::Stop() {
    const int ch = openChannel();
    if (ch < 0)
        return;
    const OperatorEditor editor = fields_.editor();
    if (engine_.channels[std::size_t(ch)].status == Running)
        MailReport({QStringLiteral("Your remote treatment program has stopped.")}, editor.fields.emails);
    // Stopping the open channel also sets its elapsed seconds back to 0 in the box.
    StopChannel(engine_, ch);
    LogRun(RunLogKind::Stopped, ch, editor);
}

void ChannelOperations::EraseChannel() {
    const int ch = openChannel();
    if (ch < 0 || engine_.channels[std::size_t(ch)].status != Stopped)
        return;
    ChannelState& c = engine_.channels[std::size_t(ch)];
    c.clientNames.clear();
    c.clientEmails.clear();
    c.programErased = true;
    SaveChannelDataOrTell();
    window_.clearClient();
    window_.setChannelToolTip(ch, toolTips_.Default(ch));
    DeleteChannelOptionFile(folder_, ch);
    window_.hideControlBox();
    engine_.values.openChannel = -1;
    openPrograms_.clear();
}

void ChannelOperations::CloseControlBox() {
    const int ch = openChannel();
    if (ch >= 0 && engine_.channels[std::size_t(ch)].status != Stopped)
        window_.clearClient();
    window_.hideControlBox();
    if (ch >= 0)
        window_.focusChannelButton(ch);
    engine_.values.openChannel = -1;
    openPrograms_.clear();
}

void ChannelOperations::JumpToSelectedStep() {
    const int ch = openChannel();
    if (ch < 0)
        return;
    // The row is handed on as the list gives it, counted from 0 and -1 for none.
    JumpToStep(engine_, ch, fields_.selectedStepRow());
}

void ChannelOperations::ElapsedLeft() {
    SetElapsedSeconds(engine_, fields_.elapsedText());
}

void ChannelOperations::SendEmail() {
    const OperatorEditor editor = fields_.editor();
    if (editor.fields.emails.isEmpty()) {
        services_.dialogs.tell(texts_.text(u"MSGBOX4TEXT"), texts_.text(u"MSGBOX4TITLE"));
        return;
    }
    if (editor.fields.notes.isEmpty()) {
        services_.dialogs.tell(texts_.text(u"MSGBOX5TEXT"), texts_.text(u"MSGBOX5TITLE"));
        return;
    }
    MailReport({AboutText(), QString(), QString(), editor.fields.notes}, editor.fields.emails);
}

} // namespace halvex

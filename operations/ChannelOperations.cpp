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

QString WholeSeconds(float elapsed) {
    return QString::number(std::floor(double(elapsed)), 'f', 0);
}

QString ChannelDataPath(const QString& folder) {
    return QDir::toNativeSeparators(FindFileNoCase(folder, QStringLiteral("ChannelData.txt")));
}

// An option number read from a channel file keeps to the range the operator's typing is held to when
// the field is left. A file edited by hand could otherwise run a multiplier of 1e300, whose frequency
// lines are hundreds of digits long, or a duty cycle of 150 %.
ControlSetting WithTypedLimits(ControlSetting setting) {
    if (setting.action == ControlSetting::Action::SetText) {
        if (const std::optional<FieldBounds> bounds = ClampBoundsOf(setting.control))
            setting.text = ClampField(setting.text, bounds->min, bounds->max);
    }
    return setting;
}

} // namespace

ChannelOperations::ChannelOperations(ChannelEngine& engine, ChannelWindow& window,
                                     const OperatorFields& fields, const LanguageTable& texts,
                                     Services services, QString workingFolder)
    : engine_(engine), window_(window), fields_(fields), texts_(texts), services_(std::move(services)),
      folder_(std::move(workingFolder)) {}

QString ChannelOperations::defaultToolTip() const {
    return texts_.text(u"DefaultControlToolTipText");
}

int ChannelOperations::openChannel() const {
    return engine_.values.openChannel;
}

void ChannelOperations::WriteRunLog(RunLogKind kind, int channel) {
    halvex::WriteRunLog(folder_, kind, QString::number(channel + 1), fields_.runLogFields(), services_.clock);
}

bool ChannelOperations::SaveChannelData() {
    if (SaveClientData(folder_, engine_.channels) == FileError::None)
        return true;
    qCWarning(lcOperations).noquote()
        << "the channel names and e-mail addresses could not be saved to" << ChannelDataPath(folder_);
    return false;
}

void ChannelOperations::SaveChannelDataOrTell() {
    if (!SaveChannelData())
        window_.showNotice(texts_.text(u"ChannelFileNotWrittenTitle"),
                           texts_.text(u"ChannelDataNotWrittenText") + QStringLiteral("\n\n") +
                               ChannelDataPath(folder_));
}

void ChannelOperations::SendEmailReport(const QStringList& body) {
    const QStringList refused = halvex::SendEmailReport(
        folder_, {body, fields_.clientEmails()}, services_.mail, services_.clock, services_.letEventsRun);
    if (!refused.isEmpty())
        window_.showNotice(texts_.text(u"EmailNotSentTitle"),
                           texts_.text(u"EmailRefusedText") + u'\n' + refused.join(u'\n'));
}

void ChannelOperations::LoadChannel(int i) {
    if (i < 0 || i >= ChannelCount)
        return;
    ChannelState& c = engine_.channels[std::size_t(i)];

    // Option fields without a positive number get their fallbacks; a tick may run while events do.
    ProgramOptions options = fields_.options();
    ApplyOptionDefaults(options, [&] {
        window_.showOptions(options);
        if (services_.letEventsRun)
            services_.letEventsRun();
    });
    window_.setElapsedText(WholeSeconds(c.elapsed));
    if (fields_.clientNames().isEmpty()) {
        window_.setClientNames(c.clientNames);
        window_.setClientEmails(c.clientEmails);
    }
    if (c.status == Stopped && c.clientNames != fields_.clientNames()) {
        if (!services_.dialogs.ask(texts_.text(u"MSGBOX8TEXT"), texts_.text(u"MSGBOX8TITLE")))
            return;
        window_.setChannelToolTip(i, fields_.clientNames());
    }
    window_.setClientTitle(u' ' + QString::number(i + 1) + QStringLiteral("  "));
    engine_.ShowChannelStatus(i);

    // The editor's content becomes the channel's file only while the channel is stopped and no box is
    // open; every other load reads the channel's own file.
    bool unwritten = false;
    if (c.status == Stopped && !fields_.controlBoxVisible()) {
        unwritten = WriteChannelOptionFile(folder_, i, fields_.channelOptions()) == ChannelFileWrite::Failed;
        if (unwritten)
            qCWarning(lcOperations).noquote()
                << "the option file of channel" << i + 1 << "could not be written";
        // Kept as the file keeps them, so that the names read back equal the stored ones.
        c.clientNames = ClientText(fields_.clientNames());
        c.clientEmails = ClientText(fields_.clientEmails());
    }

    if (unwritten) {
        // An older file would bring back a program the operator did not pick: the channel takes what the
        // window holds, and the operator learns that it is not kept.
        window_.setClientNames(c.clientNames);
        window_.setClientEmails(c.clientEmails);
        services_.dialogs.tell(
            texts_.text(u"ChannelFileNotWrittenText") + QStringLiteral("\n\n") +
                QDir::toNativeSeparators(FindFileNoCase(folder_, ChannelOptionFileName(i))),
            texts_.text(u"ChannelFileNotWrittenTitle"));
    } else {
        window_.clearSelection();
        if (const auto settings = ReadChannelOptionFile(folder_, i)) {
            for (const ControlSetting& s : *settings)
                window_.applySetting(WithTypedLimits(s));
        }
    }
    window_.showClientSelection(fields_.selection().names);

    // The options as they stand now become the channel's.
    LoadedOptions loaded;
    loaded.waveform = fields_.waveform();
    const ProgramOptions now = fields_.options();
    loaded.gate = now.gate4Hz;
    loaded.skipDuplicates = now.skipDuplicates;
    loaded.dutyText = now.dutyCycle;
    loaded.multiplierText = now.multiplier;
    const RewrittenOptions rewritten = CopyOptionsToChannel(c, loaded);
    window_.setDutyText(rewritten.dutyText);
    window_.setMultiplierText(rewritten.multiplierText);

    LoadStepTable(engine_, i, fields_.selection().steps);

    if (fields_.selection().steps.isEmpty()) {
        services_.dialogs.tell(texts_.text(u"MSGBOX9TEXT"), texts_.text(u"MSGBOX9TITLE"));
        window_.hideControlBox();
        window_.setMainControlsEnabled(true);
        return;
    }
    c.applyPattern = std::int16_t(fields_.options().applyPattern);
    window_.reassemble();
    engine_.values.openChannel = std::int16_t(i);
    QString caption = QStringLiteral("  ") + texts_.text(u"MSG15") + u' ' + QString::number(i + 1) + u' ';
    if (!c.clientNames.isEmpty() && c.clientNames != u"Names")
        caption += u'(' + c.clientNames + QStringLiteral(")  ");
    window_.setControlBoxTitle(caption);
    window_.setSteps(StepListLines(c));
    const QStringList programs = fields_.selection().names;
    window_.setProgramNames(programs);
    if (fields_.channelToolTip(i) == defaultToolTip()) {
        QString tip;
        for (const QString& entry : programs)
            tip += entry + u' ';
        window_.setChannelToolTip(i, tip);
    }
    window_.selectStepRow(std::max(c.stepIndex - 1, 0));
    WriteRunLog(RunLogKind::Loaded, i);
    window_.showControlBox();
    window_.setMainControlsEnabled(false);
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
    QStringList body{AboutText(), QString(), QStringLiteral("Your treatment programs are:")};
    body.append(fields_.programNames());
    const QString notes = fields_.notes();
    if (!notes.isEmpty()) {
        body.append(QString());
        body.append(notes);
    }
    body.append(QString());
    SendEmailReport(body);
    window_.setNotes(QString());
    StartChannel(engine_, ch, fields_.options().repeatProgram);
    WriteRunLog(RunLogKind::Started, ch);
}

void ChannelOperations::Pause() {
    const int ch = openChannel();
    if (ch < 0)
        return;
    const bool resumed = PauseChannel(engine_, ch);
    WriteRunLog(resumed ? RunLogKind::Resumed : RunLogKind::Paused, ch);
    SendEmailReport({AboutText(), QString(),
                     resumed ? QStringLiteral("Your treatment program has resumed.")
                             : QStringLiteral("Your treatment program has been paused.")});
}

void ChannelOperations::Hold() {
    const int ch = openChannel();
    if (ch < 0)
        return;
    const bool released = HoldChannel(engine_, ch);
    WriteRunLog(released ? RunLogKind::Resumed : RunLogKind::Paused, ch);
    SendEmailReport(
        {AboutText(), QString(),
         released ? QStringLiteral("Your normal treatment program has resumed.")
                  : QStringLiteral("Your treatment program has been locked at the current frequency.")});
    engine_.ShowChannelStatus(ch);
}

void ChannelOperations::Stop() {
    const int ch = openChannel();
    if (ch < 0)
        return;
    if (engine_.channels[std::size_t(ch)].status == Running)
        SendEmailReport({QStringLiteral("Your remote treatment program has stopped.")});
    StopChannel(engine_, ch);
    window_.setElapsedText(QStringLiteral("0"));
    WriteRunLog(RunLogKind::Stopped, ch);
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
    window_.clearSelection();
    window_.setClientNames(QString());
    window_.setNotes(QString());
    window_.setClientEmails(QString());
    window_.setChannelToolTip(ch, defaultToolTip());
    DeleteChannelOptionFile(folder_, ch);
    window_.hideControlBox();
    window_.setMainControlsEnabled(true);
    engine_.values.openChannel = -1;
}

void ChannelOperations::CloseControlBox() {
    const int ch = openChannel();
    if (ch >= 0 && engine_.channels[std::size_t(ch)].status != Stopped) {
        window_.clearSelection();
        window_.setClientNames(QString());
        window_.setClientEmails(QString());
        window_.setNotes(QString());
    }
    window_.hideControlBox();
    window_.setMainControlsEnabled(true);
    if (ch >= 0)
        window_.focusChannelButton(ch);
    engine_.values.openChannel = -1;
}

void ChannelOperations::JumpToSelectedStep() {
    const int ch = openChannel();
    if (ch < 0)
        return;
    JumpToStep(engine_, ch, fields_.selectedStepRow());
}

void ChannelOperations::ElapsedLeft() {
    SetElapsedSeconds(engine_, fields_.elapsedText());
}

void ChannelOperations::SendEmailClicked() {
    if (fields_.clientEmails().isEmpty()) {
        services_.dialogs.tell(texts_.text(u"MSGBOX4TEXT"), texts_.text(u"MSGBOX4TITLE"));
        return;
    }
    if (fields_.notes().isEmpty()) {
        services_.dialogs.tell(texts_.text(u"MSGBOX5TEXT"), texts_.text(u"MSGBOX5TITLE"));
        return;
    }
    SendEmailReport({AboutText(), QString(), QString(), fields_.notes()});
}

} // namespace halvex

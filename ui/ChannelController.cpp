#include "ui/ChannelController.h"

#include "database/ProgramOptions.h"
#include "engine/ChannelControl.h"
#include "engine/ChannelEngine.h"
#include "i18n/LanguageTable.h"
#include "persistence/ChannelFiles.h"
#include "reporting/EmailReport.h"
#include "support/Dialogs.h"
#include "support/ProgramInfo.h"
#include "ui/ClientPanel.h"
#include "ui/ControlBox.h"
#include "ui/EventHooks.h"
#include "ui/MainWindow.h"
#include "ui/Platform.h"
#include "ui/WindowRecords.h"

#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>

#include <cmath>

namespace halvex {

namespace {

QString WholeSeconds(float elapsed) {
    return QString::number(std::floor(double(elapsed)), 'f', 0);
}

} // namespace

ChannelController::ChannelController(ChannelEngine& engine, MainWindow& window, const LanguageTable& texts,
                                     Services services, QString workingFolder)
    : engine_(engine), window_(window), texts_(texts), services_(std::move(services)),
      folder_(std::move(workingFolder)) {
    connect(&window_, &MainWindow::channelButtonClicked, this, &ChannelController::LoadChannel);
    connect(&window_, &MainWindow::sendEmailClicked, this, &ChannelController::SendEmailClicked);
    ControlBox* box = window_.controlBox();
    auto button = [box](const char* name) { return box->findChild<QPushButton*>(QString::fromLatin1(name)); };
    connect(button("Start"), &QPushButton::clicked, this, &ChannelController::Start);
    connect(button("Pause"), &QPushButton::clicked, this, &ChannelController::Pause);
    connect(button("Hold"), &QPushButton::clicked, this, &ChannelController::Hold);
    connect(button("Finish"), &QPushButton::clicked, this, &ChannelController::Stop);
    connect(button("Command25"), &QPushButton::clicked, this, &ChannelController::EraseChannel);
    connect(button("Command7"), &QPushButton::clicked, this, &ChannelController::CloseControlBox);
    if (QPushButton* scan = button("Command16"))
        scan->setEnabled(false); // the scan has no action
    connect(box->stepList(), &QListView::doubleClicked, this, &ChannelController::JumpToSelectedStep);
    OnFocusLost(box->elapsedField(), [this] { ElapsedLeft(); });
}

QString ChannelController::DefaultToolTip() const {
    return texts_.text(u"DefaultControlToolTipText");
}

int ChannelController::OpenChannel() const {
    return engine_.values.openChannel;
}

void ChannelController::WriteRunLog(RunLogKind kind, int channel) {
    halvex::WriteRunLog(folder_, kind, QString::number(channel + 1), RunLogWindowFrom(window_),
                        services_.clock);
}

void ChannelController::SaveChannelData() {
    QStringList names, emails;
    for (const ChannelState& c : engine_.channels) {
        names.append(c.clientNames);
        emails.append(c.clientEmails);
    }
    halvex::SaveChannelData(folder_, names, emails);
}

void ChannelController::SendEmailReport(const QStringList& body) {
    const QStringList refused =
        halvex::SendEmailReport(folder_, {body, window_.clientPanel()->emails()}, services_.mail,
                                services_.clock, services_.letEventsRun);
    if (!refused.isEmpty())
        ShowNotice(&window_, texts_.text(u"EmailNotSentTitle"),
                   texts_.text(u"EmailRefusedText") + u'\n' + refused.join(u'\n'));
}

void ChannelController::LoadChannel(int i) {
    if (i < 0 || i >= ChannelCount)
        return;
    ChannelState& c = engine_.channels[std::size_t(i)];
    ClientPanel* client = window_.clientPanel();
    QPushButton* button = window_.channelButton(i);

    // Option fields without a positive number get their fallbacks; a tick may run while events do.
    ProgramOptions options = window_.CurrentOptions();
    ApplyOptionDefaults(options, [&] {
        window_.ShowOptions(options);
        if (services_.letEventsRun)
            services_.letEventsRun();
    });
    window_.controlBox()->setElapsedText(WholeSeconds(c.elapsed));
    if (client->names().isEmpty()) {
        client->setNames(c.clientNames);
        client->setEmails(c.clientEmails);
    }
    if (c.status == Stopped && c.clientNames != client->names()) {
        if (!services_.dialogs.ask(texts_.text(u"MSGBOX8TEXT"), texts_.text(u"MSGBOX8TITLE")))
            return;
        button->setToolTip(client->names());
    }
    client->setTitle(u' ' + QString::number(i + 1) + QStringLiteral("  "));
    engine_.ShowChannelStatus(i);

    const bool boxOpen = window_.controlBox()->isVisible();
    bool unwritten = false;
    if (c.status == Stopped && !boxOpen) {
        unwritten =
            WriteChannelOptionFile(folder_, i, ChannelOptionsFromWindow(window_)) == ChannelFileWrite::Failed;
        // Kept as the file keeps them, so that the names read back equal the stored ones.
        c.clientNames = ClientText(client->names());
        c.clientEmails = ClientText(client->emails());
    }

    if (unwritten) {
        // An older file would bring back a program the operator did not pick: the channel takes what the
        // window holds, and the operator learns that it is not kept.
        client->setNames(c.clientNames);
        client->setEmails(c.clientEmails);
        services_.dialogs.tell(
            texts_.text(u"ChannelFileNotWrittenText") + QStringLiteral("\n\n") +
                QDir::toNativeSeparators(FindFileNoCase(folder_, ChannelOptionFileName(i))),
            texts_.text(u"ChannelFileNotWrittenTitle"));
    } else {
        window_.ClearSelectedPrograms();
        if (const auto settings = ReadChannelOptionFile(folder_, i)) {
            for (const ControlSetting& s : *settings)
                ApplyControlSetting(window_, s);
        }
    }
    client->showSelection(window_.selection().List2);

    // The options as they stand now become the channel's.
    LoadedOptions loaded;
    loaded.waveform = SelectedWaveform(window_);
    const ProgramOptions now = window_.CurrentOptions();
    loaded.gate = now.gate4Hz;
    loaded.skipDuplicates = now.skipDuplicates;
    loaded.dutyText = now.dutyCycle;
    loaded.multiplierText = now.multiplier;
    const RewrittenOptions rewritten = CopyOptionsToChannel(c, loaded);
    window_.findChild<QLineEdit*>(QStringLiteral("Text11"))->setText(rewritten.dutyText);
    window_.findChild<QLineEdit*>(QStringLiteral("Text14"))->setText(rewritten.multiplierText);

    LoadStepTable(engine_, i, window_.selection().List5);

    if (!window_.selection().List5.isEmpty()) {
        c.applyPattern =
            std::int16_t(window_.findChild<QComboBox*>(QStringLiteral("Combo2"))->currentIndex());
        window_.Reassemble();
        engine_.values.openChannel = std::int16_t(i);
        QString caption = QStringLiteral("  ") + texts_.text(u"MSG15") + u' ' + QString::number(i + 1) + u' ';
        if (!c.clientNames.isEmpty() && c.clientNames != u"Names")
            caption += u'(' + c.clientNames + QStringLiteral(")  ");
        window_.controlBox()->setTitle(caption);
        window_.controlBox()->setSteps(StepListLines(c));
        QListWidget* programs = window_.controlBox()->programList();
        programs->clear();
        programs->addItems(window_.selection().List2);
        if (button->toolTip() == DefaultToolTip()) {
            QString tip;
            for (const QString& entry : window_.selection().List2)
                tip += entry + u' ';
            button->setToolTip(tip);
        }
        window_.controlBox()->selectStepRow(std::max(c.stepIndex - 1, 0));
        WriteRunLog(RunLogKind::Loaded, i);
        window_.ShowControlBox();
        window_.SetMainControlsEnabled(false);
    } else {
        services_.dialogs.tell(texts_.text(u"MSGBOX9TEXT"), texts_.text(u"MSGBOX9TITLE"));
        window_.controlBox()->hide();
        window_.SetMainControlsEnabled(true);
    }
}

void ChannelController::Start() {
    const int ch = OpenChannel();
    if (ch < 0 || engine_.channels[std::size_t(ch)].status == Running)
        return;
    SaveChannelData();
    QStringList body{AboutText(), QString(), QStringLiteral("Your treatment programs are:")};
    QListWidget* programs = window_.controlBox()->programList();
    for (int r = 0; r < programs->count(); ++r)
        body.append(programs->item(r)->text());
    const QString notes = NotesText(window_);
    if (!notes.isEmpty()) {
        body.append(QString());
        body.append(notes);
    }
    body.append(QString());
    SendEmailReport(body);
    window_.clientPanel()->setNotes(QString());
    StartChannel(engine_, ch, window_.findChild<QLineEdit*>(QStringLiteral("Text4"))->text());
    WriteRunLog(RunLogKind::Started, ch);
}

void ChannelController::Pause() {
    const int ch = OpenChannel();
    if (ch < 0)
        return;
    const bool resumed = PauseChannel(engine_, ch);
    WriteRunLog(resumed ? RunLogKind::Resumed : RunLogKind::Paused, ch);
    SendEmailReport({AboutText(), QString(),
                     resumed ? QStringLiteral("Your treatment program has resumed.")
                             : QStringLiteral("Your treatment program has been paused.")});
}

void ChannelController::Hold() {
    const int ch = OpenChannel();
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

void ChannelController::Stop() {
    const int ch = OpenChannel();
    if (ch < 0)
        return;
    if (engine_.channels[std::size_t(ch)].status == Running)
        SendEmailReport({QStringLiteral("Your remote treatment program has stopped.")});
    StopChannel(engine_, ch);
    window_.controlBox()->setElapsedText(QStringLiteral("0"));
    WriteRunLog(RunLogKind::Stopped, ch);
}

void ChannelController::EraseChannel() {
    const int ch = OpenChannel();
    if (ch < 0 || engine_.channels[std::size_t(ch)].status != Stopped)
        return;
    ChannelState& c = engine_.channels[std::size_t(ch)];
    c.clientNames.clear();
    c.clientEmails.clear();
    SaveChannelData();
    window_.ClearSelectedPrograms();
    window_.clientPanel()->setNames(QString());
    window_.clientPanel()->setNotes(QString());
    window_.clientPanel()->setEmails(QString());
    window_.channelButton(ch)->setToolTip(DefaultToolTip());
    DeleteChannelOptionFile(folder_, ch);
    window_.controlBox()->hide();
    window_.SetMainControlsEnabled(true);
    engine_.values.openChannel = -1;
}

void ChannelController::CloseControlBox() {
    const int ch = OpenChannel();
    if (ch >= 0 && engine_.channels[std::size_t(ch)].status != Stopped) {
        window_.ClearSelectedPrograms();
        window_.clientPanel()->setNames(QString());
        window_.clientPanel()->setEmails(QString());
        window_.clientPanel()->setNotes(QString());
    }
    window_.controlBox()->hide();
    window_.SetMainControlsEnabled(true);
    if (ch >= 0)
        window_.channelButton(ch)->setFocus();
    engine_.values.openChannel = -1;
}

void ChannelController::JumpToSelectedStep() {
    const int ch = OpenChannel();
    if (ch < 0)
        return;
    const QModelIndex current = window_.controlBox()->stepList()->currentIndex();
    JumpToStep(engine_, ch, current.isValid() ? current.row() : -1);
}

void ChannelController::ElapsedLeft() {
    SetElapsedSeconds(engine_, window_.controlBox()->elapsedField()->text());
}

void ChannelController::SendEmailClicked() {
    ClientPanel* client = window_.clientPanel();
    if (client->emails().isEmpty()) {
        services_.dialogs.tell(texts_.text(u"MSGBOX4TEXT"), texts_.text(u"MSGBOX4TITLE"));
        return;
    }
    if (client->notes().isEmpty()) {
        services_.dialogs.tell(texts_.text(u"MSGBOX5TEXT"), texts_.text(u"MSGBOX5TITLE"));
        return;
    }
    SendEmailReport({AboutText(), QString(), QString(), NotesText(window_)});
}

} // namespace halvex

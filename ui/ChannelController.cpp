// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ChannelController.h"

#include "engine/ChannelEngine.h"
#include "i18n/LanguageTable.h"
#include "operations/BankOverview.h"
#include "ui/ClientPanel.h"
#include "ui/ControlBox.h"
#include "ui/EventHooks.h"
#include "ui/MainWindow.h"
#include "ui/Platform.h"
#include "ui/ProgramOptionsPanel.h"
#include "ui/WaveformPanel.h"
#include "ui/WindowRecords.h"

#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>

namespace halvex {

// Connects the main window's widgets to the channel operations. Button and list signals reach the
// methods here, and the state buttons pass their work to operations_ and then announce the
// resulting status. operations_ is constructed with this controller as two of its arguments; the
// methods from editor() on read the widgets' present state or show results in them. The control
// box and the main controls alternate: showing the box disables the main controls, and hiding it
// enables them again.
ChannelController::ChannelController(ChannelEngine& engine, MainWindow& window, Browsing& browsing,
                                     const LanguageTable& texts, Services services, QString workingFolder)
    : engine_(engine), texts_(texts), window_(window), browsing_(browsing),
      operations_(engine, *this, *this, texts, std::move(services), std::move(workingFolder)) {
    connect(&window_, &MainWindow::channelButtonClicked, this, &ChannelController::LoadChannel);
    connect(&window_, &MainWindow::sendEmailClicked, this, &ChannelController::SendEmail);
    ControlBox* box = window_.controlBox();
    connect(box->stateButton(StateButton::Start), &QPushButton::clicked, this, &ChannelController::Start);
    connect(box->stateButton(StateButton::Pause), &QPushButton::clicked, this, &ChannelController::Pause);
    connect(box->stateButton(StateButton::Hold), &QPushButton::clicked, this, &ChannelController::Hold);
    connect(box->stateButton(StateButton::Finish), &QPushButton::clicked, this, &ChannelController::Stop);
    connect(box->eraseButton(), &QPushButton::clicked, this, &ChannelController::EraseChannel);
    connect(box->closeButton(), &QPushButton::clicked, this, &ChannelController::CloseControlBox);
    connect(box->stepList(), &QListView::doubleClicked, this, &ChannelController::JumpToSelectedStep);
    // The index is dropped because the row is read from the list itself, through
    // selectedStepRow().
    OnReturn(box->stepList(), [this](const QModelIndex&) { JumpToSelectedStep(); });
    OnEditedFieldLeft(box->elapsedField(), [this] { ElapsedLeft(); });
}

void ChannelController::Start() {
    operations_.Start();
    // The announcement follows the operation, so it speaks the status the operation left behind,
    // even if that is unchanged.
    AnnounceOpenChannel();
}

void ChannelController::Pause() {
    operations_.Pause();
    AnnounceOpenChannel();
}

void ChannelController::Hold() {
    operations_.Hold();
    AnnounceOpenChannel();
}

void ChannelController::Stop() {
    operations_.Stop();
    AnnounceOpenChannel();
}

void ChannelController::AnnounceOpenChannel() {
    const int channel = engine_.values.openChannel;
    // With no valid channel open nothing is announced, and the channel array is not read out of
    // range.
    if (channel < 0 || channel >= ChannelCount)
        return;
    // Channels are stored from 0 and spoken from 1: index 2 gives the MSG15 text, then "3: " and
    // the status.
    window_.Announce(texts_.text(u"MSG15") + u' ' + QString::number(channel + 1) + QStringLiteral(": ") +
                     ChannelStateText(texts_, engine_.channels[std::size_t(channel)].status));
}

OperatorEditor ChannelController::editor() const {
    OperatorEditor e;
    e.fields = ChannelOptionsFromWindow(window_, browsing_.selection());
    e.applyPatternNames = window_.optionsPanel()->applyNames();
    e.captions = RunLogCaptionsFrom(window_);
    // isVisible() is also false while a parent of the box is hidden, even if the box itself was
    // never hidden.
    e.controlBoxVisible = window_.controlBox()->isVisible();
    return e;
}

int ChannelController::selectedStepRow() const {
    const QModelIndex current = window_.controlBox()->stepList()->currentIndex();
    // -1 stands for no current step, since 0 is the first row.
    return current.isValid() ? current.row() : -1;
}

QString ChannelController::elapsedText() const {
    return window_.controlBox()->elapsedField()->text();
}

void ChannelController::showOptions(const ProgramOptions& options) {
    window_.showOptions(options);
}

void ChannelController::showLoadedChannel(const ChannelLoadView& view) {
    ShowChannelOptions(window_, browsing_.editSelection(), view.editor);
    window_.clientPanel()->setTitle(view.clientTitle);
    // If the view carries no tip, the button keeps the one it has.
    if (view.toolTip)
        window_.setChannelToolTip(view.channel, *view.toolTip);
    ControlBox* box = window_.controlBox();
    // A channel without a box must also give the main controls back, or they would stay disabled
    // from a box shown before.
    if (!view.box) {
        box->hide();
        window_.SetMainControlsEnabled(true);
        return;
    }
    browsing_.Reassemble();
    box->setTitle(view.box->title);
    box->setSteps(view.box->steps);
    QListWidget* programs = box->programList();
    // addItems() appends, so the programs of the channel shown before have to go first.
    programs->clear();
    programs->addItems(view.box->programs);
    // The row refers to the steps set above, so it can be selected only once the list is filled.
    box->selectStepRow(view.box->selectedRow);
    box->setElapsedText(view.box->elapsed);
    window_.ShowControlBox();
    window_.SetMainControlsEnabled(false);
}

void ChannelController::clearClient() {
    // The selected programs are cleared together with the client's names, notes and e-mails; the
    // panel's title is not touched here.
    browsing_.ClearSelectedPrograms();
    ClientPanel* client = window_.clientPanel();
    client->setNames(QString());
    client->setNotes(QString());
    client->setEmails(QString());
}

void ChannelController::setNotes(const QString& text) {
    window_.clientPanel()->setNotes(text);
}

void ChannelController::setChannelToolTip(int channel, const QString& tip) {
    window_.setChannelToolTip(channel, tip);
}

void ChannelController::focusChannelButton(int channel) {
    // The channel must be one the window has a button for, since the returned button is used at
    // once.
    window_.channelButton(channel)->setFocus();
}

void ChannelController::hideControlBox() {
    window_.controlBox()->hide();
    // Undoes the disabling done in showLoadedChannel(); hiding the box alone would leave the main
    // window unusable.
    window_.SetMainControlsEnabled(true);
}

void ChannelController::showNotice(const QString& title, const QString& text) {
    ShowNoticeDialog(&window_, title, text, texts_);
}

} // namespace halvex

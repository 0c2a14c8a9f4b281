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

ChannelController::ChannelController(ChannelEngine& engine, MainWindow& window, const LanguageTable& texts,
                                     Services services, QString workingFolder)
    : engine_(engine), texts_(texts), window_(window),
      operations_(engine, *this, *this, texts, std::move(services), std::move(workingFolder)) {
    connect(&window_, &MainWindow::channelButtonClicked, this, &ChannelController::LoadChannel);
    connect(&window_, &MainWindow::sendEmailClicked, this, &ChannelController::SendEmailClicked);
    ControlBox* box = window_.controlBox();
    connect(box->stateButton(StateButton::Start), &QPushButton::clicked, this, &ChannelController::Start);
    connect(box->stateButton(StateButton::Pause), &QPushButton::clicked, this, &ChannelController::Pause);
    connect(box->stateButton(StateButton::Hold), &QPushButton::clicked, this, &ChannelController::Hold);
    connect(box->stateButton(StateButton::Finish), &QPushButton::clicked, this, &ChannelController::Stop);
    connect(box->eraseButton(), &QPushButton::clicked, this, &ChannelController::EraseChannel);
    connect(box->closeButton(), &QPushButton::clicked, this, &ChannelController::CloseControlBox);
    connect(box->stepList(), &QListView::doubleClicked, this, &ChannelController::JumpToSelectedStep);
    OnReturn(box->stepList(), [this](const QModelIndex&) { JumpToSelectedStep(); });
    OnEditedFieldLeft(box->elapsedField(), [this] { ElapsedLeft(); });
}

void ChannelController::Start() {
    operations_.Start();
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
    if (channel < 0 || channel >= ChannelCount)
        return;
    window_.Announce(texts_.text(u"MSG15") + u' ' + QString::number(channel + 1) + QStringLiteral(": ") +
                     ChannelStateText(texts_, engine_.channels[std::size_t(channel)].status));
}

ProgramOptions ChannelController::options() const {
    return window_.currentOptions();
}

Waveform ChannelController::waveform() const {
    return window_.waveformPanel()->waveform();
}

QString ChannelController::clientNames() const {
    return window_.clientPanel()->names();
}

QString ChannelController::clientEmails() const {
    return window_.clientPanel()->emails();
}

QString ChannelController::notes() const {
    return NotesText(window_);
}

const ProgramSelection& ChannelController::selection() const {
    return window_.selection();
}

ChannelOptions ChannelController::channelOptions() const {
    return ChannelOptionsFromWindow(window_);
}

RunLogWindow ChannelController::runLogFields() const {
    return RunLogWindowFrom(window_);
}

bool ChannelController::controlBoxVisible() const {
    return window_.controlBox()->isVisible();
}

QStringList ChannelController::programNames() const {
    QStringList names;
    const QListWidget* programs = window_.controlBox()->programList();
    for (int r = 0; r < programs->count(); ++r)
        names.append(programs->item(r)->text());
    return names;
}

int ChannelController::selectedStepRow() const {
    const QModelIndex current = window_.controlBox()->stepList()->currentIndex();
    return current.isValid() ? current.row() : -1;
}

QString ChannelController::elapsedText() const {
    return window_.controlBox()->elapsedField()->text();
}

QString ChannelController::channelToolTip(int channel) const {
    return window_.channelToolTip(channel);
}

void ChannelController::showOptions(const ProgramOptions& options) {
    window_.ShowOptions(options);
}

void ChannelController::setDutyText(const QString& text) {
    window_.optionsPanel()->dutyCycleField()->setText(text);
}

void ChannelController::setMultiplierText(const QString& text) {
    window_.optionsPanel()->multiplierField()->setText(text);
}

void ChannelController::setClientNames(const QString& text) {
    window_.clientPanel()->setNames(text);
}

void ChannelController::setClientEmails(const QString& text) {
    window_.clientPanel()->setEmails(text);
}

void ChannelController::setNotes(const QString& text) {
    window_.clientPanel()->setNotes(text);
}

void ChannelController::setClientTitle(const QString& title) {
    window_.clientPanel()->setTitle(title);
}

void ChannelController::showClientSelection(const QStringList& programs) {
    window_.clientPanel()->showSelection(programs);
}

void ChannelController::clearSelection() {
    window_.ClearSelectedPrograms();
}

void ChannelController::applySetting(const ControlSetting& setting) {
    ApplyControlSetting(window_, setting);
}

void ChannelController::reassemble() {
    window_.Reassemble();
}

void ChannelController::setChannelToolTip(int channel, const QString& tip) {
    window_.setChannelToolTip(channel, tip);
}

void ChannelController::focusChannelButton(int channel) {
    window_.channelButton(channel)->setFocus();
}

void ChannelController::setControlBoxTitle(const QString& title) {
    window_.controlBox()->setTitle(title);
}

void ChannelController::setSteps(const QStringList& steps) {
    window_.controlBox()->setSteps(steps);
}

void ChannelController::setProgramNames(const QStringList& names) {
    QListWidget* programs = window_.controlBox()->programList();
    programs->clear();
    programs->addItems(names);
}

void ChannelController::selectStepRow(int row) {
    window_.controlBox()->selectStepRow(row);
}

void ChannelController::setElapsedText(const QString& text) {
    window_.controlBox()->setElapsedText(text);
}

void ChannelController::showControlBox() {
    window_.ShowControlBox();
}

void ChannelController::hideControlBox() {
    window_.controlBox()->hide();
}

void ChannelController::setMainControlsEnabled(bool enabled) {
    window_.SetMainControlsEnabled(enabled);
}

void ChannelController::showNotice(const QString& title, const QString& text) {
    ShowNotice(&window_, title, text, texts_);
}

} // namespace halvex

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "operations/ChannelOperations.h"
#include "operations/ChannelWindow.h"

#include <QObject>
#include <QString>
#include <QStringList>

namespace halvex {

class ChannelEngine;
class LanguageTable;
class Browsing;
class MainWindow;

// The main window's side of the channel operations: the channel buttons, the control box's buttons,
// its step list and elapsed field, and "Send Email" hand their events to ChannelOperations, which
// reaches the window back through the panels' typed accessors implemented here.
class ChannelController : public QObject, private ChannelWindow, private OperatorFields {
    Q_OBJECT
public:
    using Services = ChannelOperations::Services;

    ChannelController(ChannelEngine& engine, MainWindow& window, Browsing& browsing,
                      const LanguageTable& texts, Services services, QString workingFolder);

    ChannelOperations& operations() { return operations_; }

    // The click on channel button `channel` (0 to 126).
    void LoadChannel(int channel) { operations_.LoadChannel(channel); }
    // The control box's state buttons; each ends by telling a screen reader the state the channel is in
    // now ("Channel 5: Paused").
    void Start();
    void Pause();
    void Hold();
    void Stop();
    void EraseChannel() { operations_.EraseChannel(); }
    void CloseControlBox() { operations_.CloseControlBox(); }
    void JumpToSelectedStep() { operations_.JumpToSelectedStep(); }
    void ElapsedLeft() { operations_.ElapsedLeft(); }
    void SendEmail() { operations_.SendEmail(); }
    void MailReport(const QStringList& body) { operations_.MailReport(body); }

    // Rewrites ChannelData.txt from every channel's names and e-mail addresses; a failure is logged.
    // Returns whether the file was written.
    bool SaveChannelData() { return operations_.SaveChannelData(); }

private:
    // OperatorFields
    OperatorEditor editor() const override;
    int selectedStepRow() const override;
    QString elapsedText() const override;

    // ChannelWindow
    void showOptions(const ProgramOptions& options) override;
    void showLoadedChannel(const ChannelLoadView& view) override;
    void clearClient() override;
    void setNotes(const QString& text) override;
    void setChannelToolTip(int channel, const QString& tip) override;
    void focusChannelButton(int channel) override;
    void hideControlBox() override;
    void showNotice(const QString& title, const QString& text) override;

    void AnnounceOpenChannel();

    const ChannelEngine& engine_;
    const LanguageTable& texts_; // also the words of the notices' buttons
    MainWindow& window_;
    Browsing& browsing_; // the selection a channel load fills and the editor reads
    ChannelOperations operations_;
};

} // namespace halvex

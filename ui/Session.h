// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/ChannelEngine.h"
#include "engine/GeneratorDiscovery.h"
#include "engine/SchedulerTimer.h"
#include "generator/GeneratorBank.h"
#include "i18n/LanguageTable.h"
#include "operations/Browsing.h"
#include "operations/GeneratorNotices.h"
#include "operations/Lifecycle.h"
#include "operations/LifecycleView.h"
#include "operations/PortOperations.h"
#include "ui/BankOverviewWindow.h"
#include "ui/ChannelController.h"
#include "ui/MainWindow.h"
#include "ui/QtTranslation.h"

#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>

namespace halvex {

class ApplyTable;
class Clock;
class Dialogs;
class InstanceGuard;
class MailService;
class ManualEntry;
class ProgramLauncher;

// The whole program for one run: the channel engine and its timer, the generator bank, the main window
// and its helpers, wired together. Start-up and Quit run in Lifecycle; the session shows their steps in
// the real widgets. The platform's pieces (messages, mail, clock, serial ports, the single-copy guard,
// the program launcher and the event pump) are handed in, so tests can run a whole session with their
// own.
class Session : public QObject, public DiscoveryView, public LifecycleView, public PortsView {
    Q_OBJECT
public:
    struct Platform {
        Dialogs& dialogs;
        MailService& mail;
        const Clock& clock;
        InstanceGuard& instanceGuard;
        ProgramLauncher& launcher;
        GeneratorDiscovery::PortFactory makePort;
        std::function<void()> letEventsRun;
    };

    Session(QString workingDirectory, Platform platform);
    ~Session() override;

    // Runs start-up. Returns false when the program is to end at once (a copy already runs, or the
    // operator chose the driver installer and it is there); nothing has been saved then.
    bool Start();

    // The Quit button: after the operator's Yes, saves the configuration and the channel data, silences
    // every generator, waits a while for the e-mail reports still being sent, and ends. Returns whether
    // it ended.
    bool Quit();

    // The program ends some other way than Quit: a termination signal, or the end of the desktop
    // session (which closes the main window). Every generator is set to 0 Hz, nothing is saved, and the
    // windows go. Nothing happens once the program has ended.
    void EndUnsaved();
    // The same for an end in which the windows are out of reach (the display connection is lost): the
    // generators only.
    void SilenceForEnd();
    bool hasEnded() const { return ended_; }

    // How long Quit waits for the reports still being sent; those it cannot wait for are logged in
    // Email.log as not sent.
    static constexpr int DefaultMailWaitMs = Lifecycle::DefaultMailWaitMs;
    void setMailWaitMs(int ms) { lifecycle_->setMailWaitMs(ms); }
    // Start-up names the working directory in the window's caption.
    void setFolderShown(bool shown) { lifecycle_->setFolderShown(shown); }
    // The simulated bank's program (empty: there is none). A start that finds no generator puts in the
    // device list how to try the program on it.
    void setSimulatedBank(const QString& program) { simulatedBank_ = program; }

    MainWindow& window() { return *window_; }
    Browsing& browsing() { return *browsing_; }
    ChannelEngine& engine() { return engine_; }
    SchedulerTimer& timer() { return timer_; }
    GeneratorDiscovery& discovery() { return *discovery_; }
    ChannelController& channels() { return *controller_; }
    LanguageTable& texts() { return texts_; }
    const QString& workingDirectory() const { return folder_; }

    // A second copy was started: the main window (or the splash while start-up runs) comes to the front.
    void BringToFront();

    // Loads the language of option button Option<option> and applies it to every window.
    void LoadLanguageOption(int option);

    // DiscoveryView.
    void setSearchProgress(const QString& text) override;
    void addDeviceName(const QString& name) override;
    void addChannelDeviceName(int channel, const QString& name) override;
    void addDeviceProblem(const QString& line, const QString& why) override;
    void setGeneratorCount(const QString& text) override;
    void setChannelVisible(int channel, bool visible) override;

    // The bank overview, made the first time F2 asks for it; nullptr until then.
    BankOverviewWindow* bankOverview() const { return overview_.get(); }
    // F2 anywhere in the program: shows the bank overview and brings it to the front.
    void ShowBankOverview();
    // The notice about generators while it is open; nullptr otherwise.
    QMessageBox* generatorNotice() const { return window_->generatorNotice(); }

    // LifecycleView.
    void showSplash(const QString& status) override;
    void paintSplash() override;
    void hideSplash() override;
    void setWindowCaption(const QString& caption) override;
    void setChannelCaption(int channel, const QString& caption) override;
    void setChannelToolTip(int channel, const QString& toolTip) override;
    void showApplyPatterns(const QStringList& names, int selected) override;
    void readCatalogue() override;
    QString refreshRateText() const override;
    void showRefreshRate(const RefreshRate& rate) override;
    QString generatorCountText() const override;
    Configuration configuration() const override;
    void showConfiguration(const Configuration& configuration) override;
    int selectedLanguageOption() const override;
    void applyLanguage(const LanguageLoad& load) override;
    void endProgram() override;

    // PortsView (showSplash, hideSplash and generatorCountText as above).
    void setRescanEnabled(bool enabled) override;
    void setIdentifyEnabled(bool enabled) override;

signals:
    // The program has ended (after Quit, or when start-up decided it must not run).
    void ended();

private:
    void OpenCustomEntry();
    ManualEntry& customEntry();
    void LetEventsRun();
    void End();

    QString folder_;
    Platform platform_;
    LanguageTable texts_;
    std::unique_ptr<ApplyTable> applyTable_;
    GeneratorBank bank_;
    ChannelEngine engine_;
    SchedulerTimer timer_;
    std::unique_ptr<MainWindow> window_;
    std::unique_ptr<Browsing> browsing_;
    std::unique_ptr<ChannelController> controller_;
    std::unique_ptr<GeneratorNotices> notices_; // outlives the discovery, whose watch tells it
    std::unique_ptr<GeneratorDiscovery> discovery_;
    std::unique_ptr<ManualEntry> manualEntry_;
    std::unique_ptr<Lifecycle> lifecycle_;
    std::unique_ptr<PortOperations> ports_;
    std::unique_ptr<BankOverviewWindow> overview_;
    QTimer watch_;
    QString simulatedBank_;
    QtTranslation qtTranslation_; // Qt's own words in the language loaded now
    bool ended_ = false;
};

} // namespace halvex

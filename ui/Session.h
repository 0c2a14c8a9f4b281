#pragma once

#include "engine/ChannelEngine.h"
#include "engine/GeneratorDiscovery.h"
#include "engine/SchedulerTimer.h"
#include "generator/GeneratorCommand.h"
#include "i18n/LanguageTable.h"
#include "ui/ChannelController.h"
#include "ui/MainWindow.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace halvex {

class ApplyTable;
class Clock;
class Dialogs;
class InstanceGuard;
class MailService;
class ManualEntry;
class ProgramLauncher;

// The whole program for one run: the channel engine and its timer, the generator bank, the main window
// and its helpers. Start() runs the start-up in its order; Quit() the shutdown. The platform's pieces
// (messages, mail, clock, serial ports, the single-copy guard, the program launcher and the event pump)
// are handed in, so tests can run a whole session with their own.
class Session : public QObject, public DiscoveryView {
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

    // The driver installer that start-up offers when no generator is found, relative to the working
    // directory.
    static QString DriverInstallerPath();

    Session(QString workingDirectory, Platform platform);
    ~Session() override;

    // Runs start-up. Returns false when the program is to end at once (a copy already runs, or the
    // operator chose the driver installer); nothing has been saved then.
    bool Start();

    // The Quit button: after the operator's Yes, saves the configuration and the channel data, silences
    // every generator, waits a while for the e-mail reports still being sent, and ends. Returns whether
    // it ended.
    bool Quit();

    // How long Quit waits for the reports still being sent; those it cannot wait for are logged in
    // Email.log as not sent.
    static constexpr int DefaultMailWaitMs = 10000;
    void setMailWaitMs(int ms) { mailWaitMs_ = ms; }

    MainWindow& window() { return *window_; }
    ChannelEngine& engine() { return engine_; }
    SchedulerTimer& timer() { return timer_; }
    GeneratorDiscovery& discovery() { return *discovery_; }
    ChannelController& channels() { return *controller_; }
    LanguageTable& texts() { return texts_; }
    const QString& workingDirectory() const { return folder_; }

    // Loads the language of option button Option<option> and applies it to every window.
    void LoadLanguage(int option);

    // DiscoveryView.
    void setSearchProgress(const QString& text) override;
    void addDeviceName(const QString& name) override;
    void addDeviceProblem(const QString& line, const QString& why) override;
    void setGeneratorCount(const QString& text) override;
    void setChannelVisible(int channel, bool visible) override;

signals:
    // The program has ended (after Quit, or when start-up decided it must not run).
    void ended();

private:
    void ReadConfiguration();
    void WriteConfiguration();
    void LoadChannelData();
    void RescanPorts();
    void IdentifyPorts();
    void OpenCustomEntry();
    ManualEntry& CustomEntry();
    int SelectedLanguageOption() const;
    void LetEventsRun();
    void FinishMail();
    void End();

    QString folder_;
    Platform platform_;
    LanguageTable texts_;
    std::unique_ptr<ApplyTable> applyTable_;
    GeneratorBank bank_;
    ChannelEngine engine_;
    SchedulerTimer timer_;
    std::unique_ptr<MainWindow> window_;
    std::unique_ptr<ChannelController> controller_;
    std::unique_ptr<GeneratorDiscovery> discovery_;
    std::unique_ptr<ManualEntry> manualEntry_;
    std::optional<int> heldApplyPattern_;
    bool ended_ = false;
    int mailWaitMs_ = DefaultMailWaitMs;
};

} // namespace halvex

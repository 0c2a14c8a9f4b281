// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace halvex {

class ApplyTable;
class ChannelEngine;
class ChannelToolTips;
class Clock;
class Dialogs;
class GeneratorDiscovery;
class InstanceGuard;
class LanguageTable;
class LifecycleView;
class MailService;
class ProgramLauncher;
class SchedulerTimer;

// Whether the adapter's driver is part of the operating system (everywhere but on Windows; the build
// says which): when start-up finds no driver installer to run, the operator is told how to get access
// to the serial ports instead.
inline constexpr bool DriverComesWithSystem = HALVEX_DRIVER_COMES_WITH_SYSTEM;

// The program's start-up and its Quit, each in its order of steps. The window is reached through a
// LifecycleView, the platform through its seams, and the files, the generators and the mail through
// the core.
class Lifecycle {
public:
    // The core objects start-up and Quit work on.
    struct Core {
        ChannelEngine& engine;
        SchedulerTimer& timer;
        GeneratorDiscovery& discovery;
        ApplyTable& applyTable;
        LanguageTable& texts;
        LifecycleView& view;
        ChannelToolTips& toolTips;
    };
    struct Platform {
        Dialogs& dialogs;
        MailService& mail;
        const Clock& clock;
        InstanceGuard& instanceGuard;
        ProgramLauncher& launcher;
        std::function<void()> letEventsRun;
    };

    // How long Quit waits for the reports still being sent; those it cannot wait for are logged in
    // Email.log as not sent.
    static constexpr int DefaultMailWaitMs = 10000;

    Lifecycle(QString workingDirectory, Core core, Platform platform);

    // Runs start-up. Returns false when the program is to end at once (a copy already runs, or the
    // operator chose the driver installer and it is there); nothing has been saved then.
    [[nodiscard]] bool Start();

    // The Quit button: after the operator's Yes, saves the configuration and the channel data, silences
    // every generator, waits a while for the e-mail reports still being sent, and ends. A save that
    // fails is logged and the next step follows; the operator is told which files were not saved, and
    // which generators 0 Hz did not reach, before the program ends. Returns whether it ended.
    bool Quit();

    // The program ends some other way (a signal, the end of the desktop session, a lost display): the
    // scheduler stops and every generator is set to 0 Hz. Nothing is saved.
    void SilenceForEnd();

    // Loads the language of option button Option<option> and has the window apply it.
    void LoadLanguageOption(int option);

    void setMailWaitMs(int ms) { mailWaitMs_ = ms; }
    // The window's caption also names the working directory: the files were not all where the
    // program was started, so the operator is told where they are.
    void setFolderShown(bool shown) { folderShown_ = shown; }

private:
    void RestoreConfiguration();
    void RunDriverInstaller();
    void TellNoDriverInstaller();
    void RestoreChannelData();
    void FinishMail();
    void LetEventsRun();

    QString folder_;
    Core parts_;
    Platform platform_;
    std::optional<int> heldApplyPattern_; // the configuration's Apply entry, selected once the list is built
    int mailWaitMs_ = DefaultMailWaitMs;
    bool folderShown_ = false;
};

} // namespace halvex

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "database/OptionPresets.h"
#include "database/ProgramOptions.h"
#include "engine/ChannelDisplay.h"
#include "generator/GeneratorBank.h"
#include "operations/Browsing.h"
#include "operations/GeneratorNotices.h"
#include "ui/ChannelGrid.h"
#include "ui/SettingControls.h"

#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>

#include <memory>
#include <vector>

class QLabel;

class QScreen;
class QScrollArea;
class QPushButton;

namespace halvex {

class AdvancedMenu;
class Announcer;
class ChannelEngine;
class ChannelIdentifier;
class ClientPanel;
class ControlBox;
class DatabasePanel;
class Dialogs;
class LanguagePanel;
class LanguageTable;
class ProgramOptionsPanel;
class SchedulerTimer;
class SplashWindow;
class WaveformPanel;
struct RefreshRate;

// Form1, the main window: the database browser across the top, the program options, waveform and client
// panels in the middle, the 127 channel buttons along the bottom, and three panels hidden at start that
// are shown over the others (the control box, the Advanced menu and the language panel). Every control's
// objectName is its name in the language files and settings records; the channel buttons are all named
// "Channel" and carry their index in the property "index".
//
// The window owns the option controls; the browsing (Browsing) owns the database, its list and the
// selection, and the engine owns the channels. The window shows what the core works out and calls the
// core for every operator event.
class MainWindow : public QMainWindow,
                   public ChannelDisplay,
                   public CommandEcho,
                   public BrowsingView,
                   public GeneratorNoticeView {
    Q_OBJECT
public:
    MainWindow(const LanguageTable& language, Dialogs& dialogs, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The engine whose channels the window shows: the window becomes its display and the echo of its
    // generator commands. The channel identifier reads the channels' stored names from it.
    void setEngine(ChannelEngine* engine);
    // The scheduler timer whose interval the refresh rate sets.
    void setSchedulerTimer(SchedulerTimer* timer);
    // The browsing that the database panel, the client panel's list and the repeat fields hand their
    // events to, and whose total the window shows now (nullptr: none).
    void setBrowsing(Browsing* browsing);

    // The state of the option controls of the Program Options and Waveform panels; and the option
    // fields shown again from such a state (the waveform buttons are left as they stand).
    ProgramOptions currentOptions() const override;
    void showOptions(const ProgramOptions& options);
    // Sets the preset's controls in their order, each reacting as to the operator's change.
    void ApplyPreset(Preset preset);

    // Enables or disables the database browser, the program options, the waveform choice, the client
    // panel, "Quit", "Rescan Ports" and the database count; nothing else.
    void SetMainControlsEnabled(bool enabled);

    // The operator left the refresh rate field: the rate is clamped and written back, the timer takes its
    // interval and the gate label shows half the rate.
    void ApplyRefreshRate();
    // Puts a worked-out rate in place: the field's text, the timer's interval and the gate label.
    void showRefreshRate(const RefreshRate& rate);
    // After a language load: the gate label shows the rate's gate frequency again in the new language's
    // words, not the language file's caption of Label47 (which names the default rate's).
    void RestoreGateLabel();

    // Gives the window its full size where it fits `available` (a screen's free area); on a smaller
    // screen the window takes the free area and its surface scrolls, so that every control, Quit
    // included, can be reached at its full size. Showing the window and moving it to another screen fit
    // it to that screen.
    void FitTo(QSize available);
    // Whether the surface is larger than the window shows, so that it scrolls.
    bool scrolls() const;
    QScrollArea* scrollArea() const { return scroll_; }

    // Shows the control box over the other panels (the channel buttons above it stay in front), brings
    // the window to the front and puts the keyboard into the box.
    void ShowControlBox();

    // Closes the window for good. Any other close (the close box, the window menu, the keyboard) is
    // refused with a message, also after the desktop session asked the program to save: only the end of
    // the session itself closes the window without the message.
    void UnloadWindow();

    // The desktop session asked the program to save its state (a logout or a shutdown may follow, or
    // may be cancelled). The close box is refused as before; the application quit that the session
    // sends when it really ends now closes the window.
    void SessionSaveRequested();

    QPushButton* channelButton(int index) const { return channelButtons_[std::size_t(index)]; }
    // A channel button's own tooltip (the client names, or the default text) and a note about its
    // generator (empty: none). The button's accessible description is its state (Stopped, Running,
    // Paused or Held, the same state its colour shows), with the note on the next line; the tooltip
    // shows the description after its own text. channelToolTip() is the tooltip without the description.
    void setChannelToolTip(int channel, const QString& tip);
    QString channelToolTip(int channel) const;
    void setChannelNote(int channel, const QString& note) override;

    // Gives the controls that show no caption of their own (the channel buttons, some lists, the "-"
    // buttons) their names for a screen reader, and the channel buttons their state words, in the
    // language loaded now. Runs again after every language load.
    void nameControls();
    // Says a sentence to a screen reader (see Announcer), such as the state an operation left the open
    // channel in.
    void Announce(const QString& sentence);
    DatabasePanel* databasePanel() const { return databasePanel_; }
    ProgramOptionsPanel* optionsPanel() const { return optionsPanel_; }
    WaveformPanel* waveformPanel() const { return waveformPanel_; }
    ClientPanel* clientPanel() const { return clientPanel_; }
    ControlBox* controlBox() const { return controlBox_; }
    AdvancedMenu* advancedMenu() const { return advancedMenu_; }
    LanguagePanel* languagePanel() const { return languagePanel_; }
    // The controls the settings files and presets name, by their record keys.
    const SettingControls& settingControls() const { return settingControls_; }
    SplashWindow& splash() const { return *splash_; }
    ChannelIdentifier& channelIdentifier() const { return *identifier_; }

    // ChannelDisplay: what the tick and the channel operations show.
    void setChannelCaption(int channel, const QString& caption) override;
    void setChannelColour(int channel, Rgb colour) override;
    void selectStepRow(int row) override;
    void setElapsedText(const QString& text) override;
    void setTimerConflicts(const QString& text) override;
    void setWriteConflicts(const QString& text) override;
    void paintChannelStatus(int channel, const StatusLook& look) override;

    // BrowsingView: what the operator browses by, and the list, the description and the total.
    BrowseFilter browseFilter() const override;
    void showBrowseList(const FrequencyDatabase& database, const BrowserList& list) override;
    void showDescription(const QString& text) override;
    void showAssembly(const QStringList& names, const QString& total, const QString& totalToolTip) override;
    void setReloadEnabled(bool enabled) override;

    // GeneratorNoticeView: a line of the device list (List8), its tooltip the system's reason; and the
    // one notice about generators, which blocks nothing (the channel note is setChannelNote above).
    void addDeviceLine(const QString& line, const QString& why) override;
    void showGeneratorNotice(const QString& title, const QString& text) override;
    // The notice about generators while it is open; nullptr otherwise.
    QMessageBox* generatorNotice() const { return generatorNotice_; }

    // CommandEcho: the Advanced menu's last command, shown only while the menu is visible.
    bool echoVisible() const override;
    void showEcho(int channelNumber, const QString& commandText) override;

signals:
    // The operator's events whose actions belong to the channel, start-up and reporting code.
    void channelButtonClicked(int index);
    void quitClicked();
    void addCustomFrequencyClicked();
    void sendEmailClicked();
    void rescanPortsClicked();
    void identifyPortsClicked();
    void languageChosen(int row);
    // The operator closed the notice about generators.
    void generatorNoticeClosed();
    // The window has closed for good: by UnloadWindow() or because the desktop session ended. Nothing
    // may run on without it.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // Tab and Shift+Tab pass over the controls that an open panel covers.
    bool focusNextPrevChild(bool next) override;

private:
    void BuildTopRow(QWidget* surface);
    void ConnectPanels();
    void ShowPanelOnTop(QWidget* panel);
    void ShowIdentifier();
    void ResetValues();
    void FitToScreen(QScreen* screen);
    void arrangeTabOrder();
    // Whether a panel shown over the others hides `control`, wholly or in part.
    bool CoveredByPanel(const QWidget* control) const;
    // The state words, the description and the tooltip of one channel button, after a change of its
    // state, its note or the language.
    void ShowChannelDescription(int channel);
    // A channel button's name: its number and its progress.
    void NameChannelButton(int channel);

    const LanguageTable& language_;
    Dialogs& dialogs_;
    ChannelEngine* engine_ = nullptr;
    SchedulerTimer* timer_ = nullptr;
    Browsing* browsing_ = nullptr;
    QPointer<QMessageBox> generatorNotice_;

    QScrollArea* scroll_;
    QWidget* surface_;
    QLabel* totalLabel_ = nullptr;
    DatabasePanel* databasePanel_ = nullptr;
    ProgramOptionsPanel* optionsPanel_ = nullptr;
    WaveformPanel* waveformPanel_ = nullptr;
    ClientPanel* clientPanel_ = nullptr;
    ControlBox* controlBox_ = nullptr;
    AdvancedMenu* advancedMenu_ = nullptr;
    LanguagePanel* languagePanel_ = nullptr;
    SettingControls settingControls_;
    std::vector<QWidget*> lockedControls_; // what a channel's open control box disables
    ChannelButtons channelButtons_{};
    Announcer* announcer_ = nullptr;
    std::array<QString, ChannelCount> channelNotes_;
    std::array<QString, ChannelCount> channelProgress_;      // the caption's second line, "40%"
    std::array<QString, ChannelCount> channelDescriptions_;  // as the tooltips show them now
    std::array<std::int32_t, ChannelCount> channelStates_{}; // as the buttons' colours show them
    std::unique_ptr<SplashWindow> splash_;
    std::unique_ptr<ChannelIdentifier> identifier_;

    QString gateHertz_; // the gate frequency Label47 shows, as the rate last set it; empty until then
    bool unloading_ = false;
    bool sessionSaveRequested_ = false; // the desktop session has asked to save at least once
    bool sessionEnding_ = false;        // the session's quit is closing the windows right now
    bool centred_ = false;
};

} // namespace halvex

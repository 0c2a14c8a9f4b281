// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Session.h"

#include "database/ApplyTable.h"
#include "database/ProgramOptions.h"
#include "engine/RefreshRate.h"
#include "i18n/ControlKeys.h"
#include "i18n/LanguageList.h"
#include "i18n/LanguageLoader.h"
#include "i18n/Messages.h"
#include "persistence/ConfigurationFile.h"
#include "ui/AdvancedMenu.h"
#include "ui/ChannelIdentifier.h"
#include "ui/ClientPanel.h"
#include "ui/ControlTexts.h"
#include "ui/LanguagePanel.h"
#include "ui/ManualEntry.h"
#include "ui/MessageBoxDialogs.h"
#include "ui/Platform.h"
#include "ui/ProgramOptionsPanel.h"
#include "ui/SplashWindow.h"
#include "ui/WindowRecords.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>

namespace halvex {

Session::Session(QString workingDirectory, Platform platform)
    : folder_(std::move(workingDirectory)), platform_(std::move(platform)),
      applyTable_(std::make_unique<ApplyTable>()), engine_(bank_, *applyTable_), timer_(engine_) {
    window_ = std::make_unique<MainWindow>(texts_, platform_.dialogs);
    window_->setEngine(&engine_);
    window_->setSchedulerTimer(&timer_);
    browsing_ = std::make_unique<Browsing>(texts_, platform_.dialogs, *window_, folder_);
    window_->setBrowsing(browsing_.get());
    controller_ = std::make_unique<ChannelController>(
        engine_, *window_, *browsing_, texts_,
        ChannelController::Services{platform_.dialogs, platform_.mail, platform_.clock,
                                    [this] { LetEventsRun(); }},
        folder_);
    discovery_ = std::make_unique<GeneratorDiscovery>(engine_, platform_.makePort, texts_, platform_.dialogs,
                                                      *this, [this] { LetEventsRun(); });

    connect(window_.get(), &MainWindow::quitClicked, this, [this] { Quit(); });
    // The window closes only as the program ends; when the desktop session closes it, the program ends
    // with it (nothing is saved then, and the generators are silenced).
    connect(window_.get(), &MainWindow::closed, this, &Session::EndUnsaved);
    ports_ = std::make_unique<PortOperations>(*discovery_, texts_, *this);
    connect(window_.get(), &MainWindow::rescanPortsClicked, this, [this] { ports_->RescanPorts(); });
    connect(window_.get(), &MainWindow::identifyPortsClicked, this, [this] { ports_->IdentifyPorts(); });
    connect(window_.get(), &MainWindow::addCustomFrequencyClicked, this, &Session::OpenCustomEntry);
    connect(window_.get(), &MainWindow::languageChosen, this,
            [this](int row) { LoadLanguageOption(EnglishOption + row); });
    // A port that stops taking commands is named in the Advanced menu's device list; the system's reason
    // stands in the line's tooltip.
    bank_.setFailureObserver([this](int channel, const QString& why) {
        addDeviceProblem(ChannelPortLine(texts_, channel + 1, u"PortFailedText"), why);
    });
    // The device list also names, once per channel and step, a step whose frequency no command can write.
    engine_.setUnsendableObserver(
        [this](int channel, int step) { addDeviceName(UnsendableStepText(texts_, channel, step)); });
    lifecycle_ = std::make_unique<Lifecycle>(
        folder_,
        Lifecycle::Core{engine_, timer_, *discovery_, *applyTable_, texts_, *this,
                        controller_->operations().toolTips()},
        Lifecycle::Platform{platform_.dialogs, platform_.mail, platform_.clock, platform_.instanceGuard,
                            platform_.launcher, [this] { LetEventsRun(); }});
    // A pulled or returned generator: the watch tells the notices, which show it in the window.
    notices_ = std::make_unique<GeneratorNotices>(engine_, texts_, *window_, folder_, platform_.clock);
    discovery_->setWatchView(*notices_);
    connect(window_.get(), &MainWindow::generatorNoticeClosed, this, [this] { notices_->NoticeClosed(); });
    // The overview is a window beside the program's others: it is reached by F2 from any of them.
    auto* overviewKey = new QShortcut(QKeySequence(Qt::Key_F2), window_.get());
    overviewKey->setContext(Qt::ApplicationShortcut);
    connect(overviewKey, &QShortcut::activated, this, &Session::ShowBankOverview);
    watch_.setInterval(GeneratorDiscovery::WatchIntervalMs);
    connect(&watch_, &QTimer::timeout, this, [this] { discovery_->WatchGenerators(); });
}

Session::~Session() {
    // The window outlives the browsing by a moment: no event of its own reaches it then.
    window_->setBrowsing(nullptr);
}

void Session::LetEventsRun() {
    // Calling an empty std::function throws, so a platform without this hook is passed over.
    if (platform_.letEventsRun)
        platform_.letEventsRun();
}

void Session::LoadLanguageOption(int option) {
    lifecycle_->LoadLanguageOption(option);
}

int Session::selectedLanguageOption() const {
    return window_->languagePanel()->selectedOption();
}

void Session::applyLanguage(const LanguageLoad& load) {
    if (!load.listFound)
        return;
    for (const PanelCaption& p : load.panelCaptions)
        window_->languagePanel()->setRowCaption(p.label, p.caption);
    if (load.selectOption)
        window_->languagePanel()->selectOption(*load.selectOption);
    if (!load.fileLoaded)
        return;
    qtTranslation_.Choose(QtLanguagesFor(window_->languagePanel()->selectedOption()));
    for (const ControlText& t : load.controlTexts) {
        switch (t.key->window) {
        case TextWindow::Main:
            if (t.key->target == TextTarget::ChannelButtons && t.key->property == TextProperty::ToolTipText) {
                // The words replace what every button's tooltip stood for; the buttons show it.
                ChannelToolTips& tips = controller_->operations().toolTips();
                tips.LanguageText(t.text);
                for (int i = 0; i < ChannelCount; ++i)
                    window_->setChannelToolTip(i, tips.text(i));
                break;
            }
            ApplyControlText(window_.get(), *t.key, t.text);
            break;
        case TextWindow::ChannelIdentifier:
            ApplyControlText(&window_->channelIdentifier(), *t.key, t.text);
            break;
        case TextWindow::ManualEntry:
            ApplyControlText(&customEntry(), *t.key, t.text);
            break;
        }
    }
    // The windows that are not open take the language as well, what a screen reader reads of them too.
    window_->channelIdentifier().setLanguage(texts_);
    customEntry().setLanguage(texts_);
    window_->RestoreGateLabel();
    window_->optionsPanel()->showApplyNames(ApplyPatternNames(texts_));
    if (manualEntry_)
        manualEntry_->setLanguage(texts_);
    window_->nameControls();
    window_->advancedMenu()->setCountText(DatabaseCountCaption(texts_, browsing_->database().count()));
    setGeneratorCount(GeneratorCountCaption(texts_, discovery_->GeneratorsFound()));
    // The list lines hold no language text; the total's words do.
    browsing_->Reassemble();
    notices_->retranslate();
    if (overview_)
        overview_->setLanguage();
}

bool Session::Start() {
    const bool runs = lifecycle_->Start();
    if (!runs)
        return false;
    // Without a generator the window has nothing to drive: the device list says how to start the
    // simulated bank, which a rescan then finds.
    if (discovery_->GeneratorsFound() == 0 && !simulatedBank_.isEmpty()) {
        addDeviceName(texts_.text(u"SimulatedBankText"));
        addDeviceName(SimulatedBankCommand(simulatedBank_, folder_));
    }
    watch_.start();
    return true;
}

bool Session::Quit() {
    // Quit's own silencing reaches a generator plugged back in since the last look; no look of the
    // watch runs while Quit waits for the reports.
    watch_.stop();
    const bool ended = lifecycle_->Quit();
    // The watch resumes only if the program goes on. End may have run while Quit was waiting, for
    // example because the desktop closed the window; then ended_ is set, and the watch must stay
    // off even though Quit reports false.
    if (!ended && !ended_)
        watch_.start();
    return ended;
}

void Session::EndUnsaved() {
    if (ended_)
        return;
    SilenceForEnd();
    End();
}

void Session::SilenceForEnd() {
    if (ended_)
        return;
    watch_.stop();
    lifecycle_->SilenceForEnd();
}

// Prefers the main window, falls back to the splash while that is all there is to see, and does
// nothing when neither is visible. A minimized window still counts as visible to Qt, so it is
// found here.
void Session::BringToFront() {
    QWidget* front = window_->isVisible() ? static_cast<QWidget*>(window_.get()) : nullptr;
    if (!front && window_->splash().isVisible())
        front = &window_->splash();
    if (!front)
        return;
    // Clears only the minimized bit and keeps the others: a window both minimized and maximized
    // comes back maximized.
    front->setWindowState((front->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    front->raise();
    front->activateWindow();
}

void Session::showSplash(const QString& status) {
    window_->splash().ShowStatus(status);
}

void Session::paintSplash() {
    window_->splash().PaintNow();
}

void Session::hideSplash() {
    window_->splash().hide();
}

void Session::setWindowCaption(const QString& caption) {
    window_->setWindowTitle(caption);
}

void Session::setChannelCaption(int channel, const QString& caption) {
    window_->setChannelCaption(channel, caption);
}

void Session::setChannelToolTip(int channel, const QString& toolTip) {
    window_->setChannelToolTip(channel, toolTip);
}

void Session::showApplyPatterns(const QStringList& names, int selected) {
    QComboBox* apply = window_->optionsPanel()->applyList();
    if (apply->count() != names.size()) {
        apply->clear();
        apply->addItems(names);
    }
    window_->optionsPanel()->showApplyNames(ApplyPatternNames(texts_));
    apply->setCurrentIndex(0);
    apply->setCurrentIndex(selected);
}

void Session::readCatalogue() {
    browsing_->ReloadDatabase();
}

QString Session::refreshRateText() const {
    return window_->advancedMenu()->refreshRateField()->text();
}

void Session::showRefreshRate(const RefreshRate& rate) {
    window_->showRefreshRate(rate);
}

QString Session::generatorCountText() const {
    return window_->advancedMenu()->generatorCountField()->text();
}

Configuration Session::configuration() const {
    return ConfigurationFromWindow(*window_, folder_);
}

void Session::showConfiguration(const Configuration& configuration) {
    FillConfigurationFields(*window_, browsing_->editSelection(), configuration);
}

void Session::endProgram() {
    End();
}

void Session::End() {
    if (ended_)
        return;
    ended_ = true;
    timer_.setEnabled(false);
    watch_.stop();
    if (overview_)
        overview_->hide();
    if (QMessageBox* notice = window_->generatorNotice())
        notice->close();
    if (manualEntry_)
        manualEntry_->hide();
    window_->channelIdentifier().hide();
    window_->UnloadWindow();
    emit ended();
}

void Session::setRescanEnabled(bool enabled) {
    window_->advancedMenu()->rescanButton()->setEnabled(enabled);
}

void Session::setIdentifyEnabled(bool enabled) {
    window_->advancedMenu()->identifyButton()->setEnabled(enabled);
}

ManualEntry& Session::customEntry() {
    if (!manualEntry_) {
        // Its reload is the Advanced menu's "Reload Database", the same sequence.
        manualEntry_ = std::make_unique<ManualEntry>(
            folder_, [this] { browsing_->ReloadFromMenu(); }, platform_.dialogs);
        ApplyBuiltInTexts(manualEntry_.get(), TextWindow::ManualEntry);
        manualEntry_->setLanguage(texts_);
    }
    return *manualEntry_;
}

void Session::OpenCustomEntry() {
    customEntry().Open();
}

void Session::setSearchProgress(const QString& text) {
    window_->splash().ShowStatus(text);
}

void Session::addDeviceName(const QString& name) {
    window_->advancedMenu()->portList()->addItem(name);
}

void Session::addChannelDeviceName(int channel, const QString& name) {
    window_->advancedMenu()->addChannelDevice(channel + 1, name, texts_);
}

void Session::addDeviceProblem(const QString& line, const QString& why) {
    QListWidget* list = window_->advancedMenu()->portList();
    list->addItem(line);
    // addItem returns no item, so the new line is fetched as the last row: with 4 lines in the
    // list, row 3.
    list->item(list->count() - 1)->setToolTip(why);
}

void Session::setGeneratorCount(const QString& text) {
    window_->advancedMenu()->setGeneratorCountText(text);
}

void Session::setChannelVisible(int channel, bool visible) {
    window_->channelButton(channel)->setVisible(visible);
}

// The window is built once and then reused. Pressing F2 while it is open brings it to the front
// instead of opening a second one.
void Session::ShowBankOverview() {
    if (!overview_) {
        overview_ =
            std::make_unique<BankOverviewWindow>(engine_, texts_, [this] { return platform_.clock.now(); });
        overview_->setWindowIcon(window_->windowIcon());
        // A row opens its channel exactly as the channel's button does.
        connect(overview_.get(), &BankOverviewWindow::channelChosen, this,
                [this](int channel) { window_->channelButton(channel)->click(); });
    }
    overview_->show();
    overview_->raise();
    overview_->activateWindow();
}

} // namespace halvex

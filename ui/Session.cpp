#include "ui/Session.h"

#include "database/ApplyTable.h"
#include "database/ProgramOptions.h"
#include "engine/RefreshRate.h"
#include "i18n/ControlKeys.h"
#include "i18n/LanguageList.h"
#include "i18n/LanguageLoader.h"
#include "i18n/Messages.h"
#include "persistence/ChannelFiles.h"
#include "persistence/ConfigurationFile.h"
#include "reporting/EmailReport.h"
#include "reporting/MailService.h"
#include "support/Dialogs.h"
#include "support/ProgramInfo.h"
#include "ui/AdvancedMenu.h"
#include "ui/ChannelIdentifier.h"
#include "ui/ClientPanel.h"
#include "ui/ControlTexts.h"
#include "ui/EventHooks.h"
#include "ui/ManualEntry.h"
#include "ui/Platform.h"
#include "ui/ProgramOptionsPanel.h"
#include "ui/SplashWindow.h"
#include "ui/WindowRecords.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLoggingCategory>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

Q_LOGGING_CATEGORY(lcSession, "halvex.ui.session", QtInfoMsg)

namespace halvex {

namespace {

// The language option buttons: Option4 (English, the first row) to Option18 (hidden).
std::optional<int> LanguageOptionOf(const QString& control) {
    if (!control.startsWith(QStringLiteral("Option")))
        return std::nullopt;
    bool ok = false;
    const int n = control.mid(6).toInt(&ok);
    if (!ok || n < EnglishOption || n > UnsupportedLanguageOption)
        return std::nullopt;
    return n;
}

} // namespace

QString Session::DriverInstallerPath() {
    return QStringLiteral(
        "PL2303_Prolific_DriverInstaller_v1_8_0/PL2303_Prolific_DriverInstaller_v1.8.0.exe");
}

Session::Session(QString workingDirectory, Platform platform)
    : folder_(std::move(workingDirectory)), platform_(std::move(platform)),
      applyTable_(std::make_unique<ApplyTable>()), engine_(bank_, *applyTable_), timer_(engine_) {
    window_ = std::make_unique<MainWindow>(texts_, platform_.dialogs);
    window_->setWorkingFolder(folder_);
    window_->setEngine(&engine_);
    window_->setSchedulerTimer(&timer_);
    controller_ = std::make_unique<ChannelController>(
        engine_, *window_, texts_,
        ChannelController::Services{platform_.dialogs, platform_.mail, platform_.clock,
                                    [this] { LetEventsRun(); }},
        folder_);
    discovery_ = std::make_unique<GeneratorDiscovery>(engine_, platform_.makePort, texts_, platform_.dialogs,
                                                      *this, [this] { LetEventsRun(); });

    connect(window_.get(), &MainWindow::quitClicked, this, [this] { Quit(); });
    // The window closes only as the program ends; when the desktop session closes it, the program ends
    // with it (nothing is saved then).
    connect(window_.get(), &MainWindow::closed, this, &Session::End);
    connect(window_.get(), &MainWindow::rescanPortsClicked, this, &Session::RescanPorts);
    connect(window_.get(), &MainWindow::identifyPortsClicked, this, &Session::IdentifyPorts);
    connect(window_.get(), &MainWindow::addCustomFrequencyClicked, this, &Session::OpenCustomEntry);
    connect(window_.get(), &MainWindow::languageChosen, this,
            [this](int row) { LoadLanguage(EnglishOption + row); });
    // A port that stops taking commands is named in the Advanced menu's device list; the system's reason
    // stands in the line's tooltip.
    bank_.setFailureObserver([this](int channel, const QString& why) {
        addDeviceProblem(ChannelPortLine(texts_, channel + 1, u"PortFailedText"), why);
    });
    QLineEdit* count = window_->advancedMenu()->generatorCountField();
    OnFocusLost(count, [count] { count->setText(ClampGeneratorCount(count->text())); });
    // The device list also names, once per channel and step, a step whose frequency no command can write.
    engine_.setUnsendableObserver(
        [this](int channel, int step) { addDeviceName(UnsendableStepText(texts_, channel, step)); });
}

Session::~Session() = default;

void Session::LetEventsRun() {
    if (platform_.letEventsRun)
        platform_.letEventsRun();
}

int Session::SelectedLanguageOption() const {
    for (int option = EnglishOption; option <= UnsupportedLanguageOption; ++option) {
        auto* button = window_->findChild<QRadioButton*>(QStringLiteral("Option%1").arg(option));
        if (button && button->isChecked())
            return option;
    }
    return EnglishOption;
}

void Session::LoadLanguage(int option) {
    const LanguageLoad load = halvex::LoadLanguage(folder_, option, texts_, platform_.dialogs);
    if (!load.listFound)
        return;
    for (const PanelCaption& p : load.panelCaptions)
        if (auto* label = window_->findChild<QLabel*>(p.label))
            label->setText(p.caption);
    if (load.selectOption)
        if (auto* button =
                window_->findChild<QRadioButton*>(QStringLiteral("Option%1").arg(*load.selectOption)))
            button->setChecked(true);
    if (!load.fileLoaded)
        return;
    for (const ControlText& t : load.controlTexts) {
        switch (t.key->window) {
        case TextWindow::Main:
            ApplyControlText(window_.get(), *t.key, t.text);
            break;
        case TextWindow::ChannelIdentifier:
            ApplyControlText(&window_->channelIdentifier(), *t.key, t.text);
            break;
        case TextWindow::ManualEntry:
            ApplyControlText(&CustomEntry(), *t.key, t.text);
            break;
        }
    }
    window_->RestoreGateLabel();
    window_->advancedMenu()->setCountText(DatabaseCountCaption(texts_, window_->database().count()));
    setGeneratorCount(GeneratorCountCaption(texts_, discovery_->GeneratorsFound()));
    // The list lines hold no language text; the total's words do.
    window_->Reassemble();
}

void Session::ReadConfiguration() {
    const auto settings = halvex::ReadConfiguration(folder_);
    if (!settings)
        return;
    // The program lists are emptied without a new assembly; the total follows with the next change.
    ClearSelection(window_->editSelection());
    window_->clientPanel()->showSelection({});
    for (const ControlSetting& s : *settings) {
        if (s.control == u"Combo2") {
            // The Apply list is built later in start-up; the choice waits for it.
            heldApplyPattern_ = s.number;
            continue;
        }
        if (!ApplyControlSetting(*window_, s))
            continue;
        if (s.action == ControlSetting::Action::Select)
            if (const auto option = LanguageOptionOf(s.control))
                LoadLanguage(*option);
    }
    ProgramOptions options = window_->CurrentOptions();
    ApplyOptionDefaults(options, [&] {
        window_->ShowOptions(options);
        LetEventsRun();
    });
}

void Session::WriteConfiguration() {
    if (halvex::WriteConfiguration(folder_, ConfigurationFromWindow(*window_, folder_)) != FileError::None)
        qCWarning(lcSession) << "the configuration file could not be written; the previous one stands";
}

void Session::LoadChannelData() {
    const auto data = halvex::LoadChannelData(folder_);
    if (!data)
        return;
    for (int i = 0; i < ChannelCount; ++i) {
        ChannelState& c = engine_.channels[std::size_t(i)];
        c.clientNames = data->names[i];
        c.clientEmails = data->emails[i];
        if (!c.clientNames.isEmpty())
            window_->channelButton(i)->setToolTip(c.clientNames);
    }
}

bool Session::Start() {
    ReadConfiguration();
    LoadLanguage(SelectedLanguageOption());
    if (!platform_.instanceGuard.acquire()) {
        platform_.dialogs.tell(texts_.text(u"MSGBOX1TEXT"), texts_.text(u"MSGBOX1TITLE"));
        End();
        return false;
    }
    window_->splash().ShowStatus(texts_.text(u"MSG1"));
    for (ChannelState& c : engine_.channels) {
        c.clientNames.clear();
        c.clientEmails.clear();
    }
    LetEventsRun();
    window_->setWindowTitle(MainWindowCaption());
    engine_.values.openChannel = -1;
    for (int i = 0; i < ChannelCount; ++i) {
        engine_.channels[std::size_t(i)].GeneratorPresent = false;
        window_->setChannelCaption(i, ChannelCaption(i, 0));
        window_->channelButton(i)->setToolTip(controller_->DefaultToolTip());
    }

    const QStringList names = BuildApplyTable(*applyTable_);
    QComboBox* apply = window_->optionsPanel()->applyList();
    if (apply->count() != names.size()) {
        apply->clear();
        apply->addItems(names);
    }
    apply->setCurrentIndex(0);
    if (heldApplyPattern_ && *heldApplyPattern_ >= 0 && *heldApplyPattern_ < apply->count())
        apply->setCurrentIndex(*heldApplyPattern_);
    window_->ReloadDatabase();
    LetEventsRun();

    window_->ShowRefreshRate(StartupRefreshRate(window_->advancedMenu()->refreshRateField()->text()));

    discovery_->ScanForGenerators(window_->advancedMenu()->generatorCountField()->text());
    if (discovery_->GeneratorsFound() == 0 &&
        platform_.dialogs.ask(texts_.text(u"MSGBOX2TEXT"), texts_.text(u"MSGBOX2TITLE"))) {
        window_->splash().ShowStatus(texts_.text(u"MSG5"));
        window_->splash().PaintNow();
        QString why;
        if (!platform_.launcher.startDetached(QDir(folder_).filePath(DriverInstallerPath()), &why)) {
            qCWarning(lcSession) << "the driver installer was not started:" << why;
            platform_.dialogs.tell(
                texts_.text(u"DriverNotStartedText") + u'\n' +
                    QDir::toNativeSeparators(QDir(folder_).absoluteFilePath(DriverInstallerPath())),
                texts_.text(u"MSGBOX2TITLE"));
        }
        End();
        return false;
    }
    timer_.setEnabled(true);
    for (ChannelState& c : engine_.channels) {
        c.applyPattern = 0;
        c.applyPosition = 0;
        c.maxFrequency = 8000000.0;
        c.multiplier = 1.0;
    }
    LoadChannelData();
    window_->splash().hide();
    return true;
}

bool Session::Quit() {
    if (!platform_.dialogs.ask(texts_.text(u"MSGBOX6TEXT"), texts_.text(u"MSGBOX6TITLE")))
        return false;
    window_->splash().ShowStatus(texts_.text(u"MSG9"));
    window_->splash().PaintNow();
    WriteConfiguration();
    controller_->SaveChannelData();
    // No tick may send a generator its frequency again once it is silent, while the reports go out.
    timer_.setEnabled(false);
    discovery_->SilenceAllGenerators();
    FinishMail();
    End();
    return true;
}

void Session::FinishMail() {
    MailService& mail = platform_.mail;
    if (mail.pending() > 0) {
        window_->splash().ShowStatus(texts_.text(u"QuitMailWaitText"));
        window_->splash().PaintNow();
        // The window keeps being drawn and the mail program's end is seen meanwhile; the operator's
        // clicks wait.
        QElapsedTimer waited;
        waited.start();
        QEventLoop loop;
        QTimer poll;
        connect(&poll, &QTimer::timeout, &loop, [&] {
            if (mail.pending() == 0 || waited.elapsed() >= mailWaitMs_)
                loop.quit();
        });
        poll.start(20);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    for (const MailMessage& message : mail.abandon())
        LogEmailFailure(folder_, message.to, QStringLiteral("Halvex ended before the report was delivered"),
                        platform_.clock);
}

void Session::End() {
    if (ended_)
        return;
    ended_ = true;
    timer_.setEnabled(false);
    if (manualEntry_)
        manualEntry_->hide();
    window_->channelIdentifier().hide();
    window_->UnloadWindow();
    emit ended();
}

void Session::RescanPorts() {
    auto* button = window_->findChild<QPushButton*>(QStringLiteral("Command14"));
    if (button)
        button->setEnabled(false);
    window_->splash().ShowStatus(texts_.text(u"MSG10"));
    discovery_->ScanForGenerators(window_->advancedMenu()->generatorCountField()->text());
    window_->splash().hide();
    if (button)
        button->setEnabled(true);
}

void Session::IdentifyPorts() {
    auto* button = window_->findChild<QPushButton*>(QStringLiteral("Command13"));
    if (button)
        button->setEnabled(false);
    discovery_->IdentifyPorts();
    if (button)
        button->setEnabled(true);
}

ManualEntry& Session::CustomEntry() {
    if (!manualEntry_) {
        // Its reload presses the Advanced menu's "Reload Database", so it runs exactly that sequence.
        manualEntry_ = std::make_unique<ManualEntry>(
            folder_, [this] { window_->advancedMenu()->reloadButton()->click(); }, platform_.dialogs);
        ApplyBuiltInTexts(manualEntry_.get(), TextWindow::ManualEntry);
        manualEntry_->setLanguage(texts_);
    }
    return *manualEntry_;
}

void Session::OpenCustomEntry() {
    CustomEntry().Open();
}

void Session::setSearchProgress(const QString& text) {
    window_->splash().ShowStatus(text);
}

void Session::addDeviceName(const QString& name) {
    window_->advancedMenu()->portList()->addItem(name);
}

void Session::addDeviceProblem(const QString& line, const QString& why) {
    QListWidget* list = window_->advancedMenu()->portList();
    list->addItem(line);
    list->item(list->count() - 1)->setToolTip(why);
}

void Session::setGeneratorCount(const QString& text) {
    if (auto* label = window_->findChild<QLabel*>(QStringLiteral("Label44")))
        label->setText(text);
}

void Session::setChannelVisible(int channel, bool visible) {
    window_->channelButton(channel)->setVisible(visible);
}

} // namespace halvex

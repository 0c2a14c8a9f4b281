// SPDX-License-Identifier: GPL-3.0-or-later
#include "operations/Lifecycle.h"

#include "database/ApplyTable.h"
#include "engine/ChannelEngine.h"
#include "engine/GeneratorDiscovery.h"
#include "engine/SchedulerTimer.h"
#include "generator/GeneratorBank.h"
#include "i18n/LanguageList.h"
#include "i18n/LanguageTable.h"
#include "i18n/Messages.h"
#include "operations/ChannelToolTips.h"
#include "operations/ClientData.h"
#include "operations/LifecycleView.h"
#include "operations/OperationsLog.h"
#include "persistence/ChannelFiles.h"
#include "reporting/EmailReport.h"
#include "reporting/MailService.h"
#include "support/Dialogs.h"
#include "support/InstanceGuard.h"
#include "support/ProgramInfo.h"
#include "support/ProgramLauncher.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTimer>

#include <tuple>

namespace halvex {

namespace {

// The driver installer of the program's own generator model.
QString DriverInstallerPath() {
    return GeneratorModels().front()->driverInstallerPath();
}

// The ports of a notice, each with the system's reason.
QList<std::pair<int, QString>> PortLines(const std::vector<GeneratorDiscovery::RefusedPort>& ports) {
    QList<std::pair<int, QString>> lines;
    for (const auto& port : ports)
        lines.append({port.portNumber, port.why});
    return lines;
}

} // namespace

Lifecycle::Lifecycle(QString workingDirectory, Core core, Platform platform)
    : folder_(std::move(workingDirectory)), parts_(core), platform_(std::move(platform)) {}

// The callback is optional; without one, start-up runs through with no events handled at these
// points.
void Lifecycle::LetEventsRun() {
    if (platform_.letEventsRun)
        platform_.letEventsRun();
}

void Lifecycle::LoadLanguageOption(int option) {
    parts_.view.applyLanguage(halvex::LoadLanguage(folder_, option, parts_.texts, platform_.dialogs));
}

void Lifecycle::RestoreConfiguration() {
    LifecycleView& view = parts_.view;
    const Configuration shown = view.configuration();
    Configuration base = shown;
    base.languageOption = 0; // what is left there is the file's choice of language, if it makes one
    auto configuration = halvex::ReadConfiguration(folder_, base);
    if (!configuration)
        return;
    const int language = configuration->languageOption;
    if (language == 0)
        configuration->languageOption = shown.languageOption;
    // The Apply list is built later in start-up; the choice waits for it.
    heldApplyPattern_ = configuration->options.applyPattern;
    ApplyOptionDefaults(configuration->options, [&] {
        view.showConfiguration(*configuration);
        if (language != 0)
            LoadLanguageOption(language);
        LetEventsRun();
    });
}

bool Lifecycle::Start() {
    ChannelEngine& engine = parts_.engine;
    LifecycleView& view = parts_.view;
    const LanguageTable& texts = parts_.texts;

    RestoreConfiguration();
    LoadLanguageOption(view.selectedLanguageOption());
    if (!platform_.instanceGuard.acquire()) {
        // The running copy comes to the front; only when it cannot be reached is the operator told.
        if (!platform_.instanceGuard.raiseRunningCopy())
            platform_.dialogs.tell(texts.text(u"MSGBOX1TEXT"), texts.text(u"MSGBOX1TITLE"));
        view.endProgram();
        return false;
    }
    // The ports the search will take up open on helper threads while the splash, the Apply table and
    // the catalogue are made ready.
    parts_.discovery.BeginOpeningAhead(view.generatorCountText());
    view.showSplash(texts.text(u"MSG1"));
    for (ChannelState& c : engine.channels) {
        c.clientNames.clear();
        c.clientEmails.clear();
    }
    LetEventsRun();
    QString caption = MainWindowCaption();
    if (folderShown_)
        caption +=
            QStringLiteral(" - ") + texts.text(u"FilesFolderText") + u' ' + QDir::toNativeSeparators(folder_);
    view.setWindowCaption(caption);
    engine.values.openChannel = -1;
    for (int i = 0; i < ChannelCount; ++i) {
        engine.channels[std::size_t(i)].GeneratorPresent = false;
        view.setChannelCaption(i, ChannelCaption(i, 0));
        view.setChannelToolTip(i, parts_.toolTips.Default(i));
    }

    const QStringList names = BuildApplyTable(parts_.applyTable);
    const bool heldInList = heldApplyPattern_ && *heldApplyPattern_ >= 0 && *heldApplyPattern_ < names.size();
    view.showApplyPatterns(names, heldInList ? *heldApplyPattern_ : 0);
    view.readCatalogue();
    LetEventsRun();

    view.showRefreshRate(StartupRefreshRate(view.refreshRateText()));

    parts_.discovery.ScanForGenerators(view.generatorCountText());
    // An adapter that this user may not open, or that another program holds, is there and has its
    // driver: the operator is told which ports and what to do, the program runs without those channels,
    // and the driver installer is not offered.
    const auto& refused = parts_.discovery.AccessRefused();
    const auto& inUse = parts_.discovery.PortsInUse();
    if (!refused.empty())
        platform_.dialogs.tell(SerialAccessNotice(texts, PortLines(refused)), texts.text(u"MSGBOX10TITLE"));
    if (!inUse.empty())
        platform_.dialogs.tell(PortsInUseNotice(texts, PortLines(inUse)), texts.text(u"MSGBOX10TITLE"));
    if (parts_.discovery.GeneratorsFound() == 0 && refused.empty() && inUse.empty() &&
        platform_.dialogs.ask(texts.text(u"MSGBOX2TEXT"), texts.text(u"MSGBOX2TITLE"))) {
        // Without the installer beside the program there is nothing to run: the operator is told so and
        // the program runs on without generators.
        if (!QFileInfo::exists(QDir(folder_).filePath(DriverInstallerPath()))) {
            TellNoDriverInstaller();
        } else {
            RunDriverInstaller();
            view.endProgram();
            return false;
        }
    }
    parts_.timer.setEnabled(true);
    for (int i = 0; i < ChannelCount; ++i) {
        ChannelState& c = engine.channels[std::size_t(i)];
        c.applyPattern = 0;
        c.applyPosition = 0;
        c.maxFrequency = engine.bank().model(i).frequencyCeiling();
        c.multiplier = 1.0;
    }
    RestoreChannelData();
    view.hideSplash();
    return true;
}

void Lifecycle::RunDriverInstaller() {
    parts_.view.showSplash(parts_.texts.text(u"MSG5"));
    parts_.view.paintSplash();
    QString why;
    if (!platform_.launcher.startDetached(QDir(folder_).filePath(DriverInstallerPath()), &why)) {
        qCWarning(lcOperations) << "the driver installer was not started:" << why;
        platform_.dialogs.tell(
            parts_.texts.text(u"DriverNotStartedText") + u'\n' +
                QDir::toNativeSeparators(QDir(folder_).absoluteFilePath(DriverInstallerPath())),
            parts_.texts.text(u"MSGBOX2TITLE"));
    }
}

void Lifecycle::TellNoDriverInstaller() {
    const LanguageTable& texts = parts_.texts;
    qCInfo(lcOperations) << "no driver installer at" << QDir(folder_).filePath(DriverInstallerPath());
    const QString text =
        DriverComesWithSystem
            ? texts.text(u"DriverWithSystemText")
            : texts.text(u"DriverNotFoundText") + u'\n' +
                  QDir::toNativeSeparators(QDir(folder_).absoluteFilePath(DriverInstallerPath()));
    platform_.dialogs.tell(text, texts.text(u"MSGBOX2TITLE"));
}

void Lifecycle::RestoreChannelData() {
    const auto data = halvex::LoadChannelData(folder_);
    if (!data)
        return;
    for (int i = 0; i < ChannelCount; ++i) {
        ChannelState& c = parts_.engine.channels[std::size_t(i)];
        c.clientNames = data->names[i];
        c.clientEmails = data->emails[i];
        if (!c.clientNames.isEmpty())
            parts_.view.setChannelToolTip(i, parts_.toolTips.Names(i, c.clientNames));
    }
}

bool Lifecycle::Quit() {
    const LanguageTable& texts = parts_.texts;
    if (!platform_.dialogs.ask(texts.text(u"MSGBOX6TEXT"), texts.text(u"MSGBOX6TITLE")))
        return false;
    parts_.view.showSplash(texts.text(u"MSG9"));
    parts_.view.paintSplash();
    // What is not saved is lost when the program ends: the operator is told before it does.
    QStringList unsaved;
    if (halvex::WriteConfiguration(folder_, parts_.view.configuration()) != FileError::None) {
        qCWarning(lcOperations) << "the configuration file could not be written; the previous one stands";
        unsaved.append(
            QDir::toNativeSeparators(FindFileNoCase(folder_, QString::fromLatin1(ConfigurationFileName))));
    }
    if (!SaveClientData(folder_, parts_.engine.channels))
        unsaved.append(ClientDataPath(folder_));
    // No tick may send a generator its frequency again once it is silent, while the reports go out.
    parts_.timer.setEnabled(false);
    // A generator that 0 Hz did not reach goes on sending after the program has ended.
    QStringList sending;
    for (int channel : parts_.discovery.SilenceAllGenerators())
        sending.append(texts.text(u"MSG15") + u' ' + QString::number(channel + 1));
    QStringList told;
    if (!unsaved.isEmpty())
        told.append(texts.text(u"QuitNotSavedText") + QStringLiteral("\n\n") + unsaved.join(u'\n'));
    if (!sending.isEmpty())
        told.append(texts.text(u"QuitNotSilencedText") + QStringLiteral("\n\n") + sending.join(u'\n'));
    if (!told.isEmpty())
        platform_.dialogs.tell(told.join(QStringLiteral("\n\n")), MainWindowCaption());
    FinishMail();
    parts_.view.endProgram();
    return true;
}

void Lifecycle::SilenceForEnd() {
    parts_.timer.setEnabled(false);
    // Nobody is left to be told: the discovery has logged each generator that 0 Hz did not reach.
    std::ignore = parts_.discovery.SilenceAllGenerators();
}

// Holds the exit open while reports are pending, but no longer than about mailWaitMs_.
void Lifecycle::FinishMail() {
    MailService& mail = platform_.mail;
    if (mail.pending() > 0) {
        parts_.view.showSplash(parts_.texts.text(u"QuitMailWaitText"));
        parts_.view.paintSplash();
        // The window keeps being drawn and the mail program's end is seen meanwhile; the operator's
        // clicks wait.
        QElapsedTimer waited;
        waited.start();
        QEventLoop loop;
        QTimer poll;
        // Checked every 20 ms, so the wait ends within roughly one interval of the last report
        // leaving or the limit passing. The lambda's references stay valid because loop.exec
        // returns before these locals go.
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (mail.pending() == 0 || waited.elapsed() >= mailWaitMs_)
                loop.quit();
        });
        poll.start(20);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    // Reached with or without a wait. Each message still given up here gets its own failure entry,
    // so an undelivered report leaves a trace in the log.
    for (const MailMessage& message : mail.abandon())
        LogEmailFailure(folder_, message.to, QStringLiteral("Halvex ended before the report was delivered"),
                        platform_.clock);
}

} // namespace halvex

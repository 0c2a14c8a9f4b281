// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/MainWindow.h"

#include "engine/ChannelEngine.h"
#include "engine/GeneratorDiscovery.h"
#include "engine/RefreshRate.h"
#include "engine/SchedulerTimer.h"
#include "i18n/LanguageTable.h"
#include "i18n/Messages.h"
#include "operations/BankOverview.h"
#include "support/Dialogs.h"
#include "support/ProgramInfo.h"
#include "ui/Accessibility.h"
#include "ui/AdvancedMenu.h"
#include "ui/ChannelIdentifier.h"
#include "ui/ClientPanel.h"
#include "ui/ControlBox.h"
#include "ui/ControlTexts.h"
#include "ui/DatabasePanel.h"
#include "ui/EventHooks.h"
#include "ui/FormBuilder.h"
#include "ui/LanguagePanel.h"
#include "ui/MessageBoxDialogs.h"
#include "ui/Pictures.h"
#include "ui/PresetControls.h"
#include "ui/ProgramOptionsPanel.h"
#include "ui/ScreenFit.h"
#include "ui/SplashWindow.h"
#include "ui/Twips.h"
#include "ui/WaveformPanel.h"
#include "ui/WidgetColours.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QStyle>
#include <QTimer>
#include <QWindow>

namespace halvex {

namespace {

constexpr int WindowWidth = 15255;
constexpr int WindowHeight = 8565;

const ControlSpec TopRow[] = {
    {Kind::Button, "Command1", 6360, 0, 1095, 495, "Add Custom Frequency"},
    {Kind::Label, "Label18", 7680, 120, 3855, 255},
    {Kind::Button, "Command10", 13200, 0, 975, 435, "Advanced"},
    {Kind::Button, "Command3", 14280, 0, 855, 450, "Quit"},
};

// The main window's own controls that a channel's open control box locks; each panel names its own (see
// lockedControls()). The channel buttons, "Advanced", the rest of the Advanced menu, the control box, the
// custom upload button and the language panel stay as they are.
const char* const OwnLockedControls[] = {"Command1", "Command3"};

} // namespace

MainWindow::MainWindow(const LanguageTable& language, Dialogs& dialogs, QWidget* parent)
    : QMainWindow(parent), language_(language), dialogs_(dialogs), splash_(std::make_unique<SplashWindow>()),
      identifier_(std::make_unique<ChannelIdentifier>()) {
    InstallAccessibility();
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(MainWindowCaption());
    setWindowIcon(ProgramIcon());

    // The surface holds every control at its full size. On a screen too small for it the window shows
    // what the screen has room for and the surface scrolls; it is never drawn smaller, which would take
    // its captions below a readable size.
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("Form1Scroll"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setFocusPolicy(Qt::NoFocus);
    surface_ = new QWidget;
    surface_->setObjectName(QStringLiteral("Form1Surface"));
    surface_->setFont(MakeFont(Face::MsSansSerif, 8.25));
    surface_->setFixedSize(Px(WindowWidth), Px(WindowHeight));
    scroll_->setWidget(surface_);
    setCentralWidget(scroll_);
    setFixedSize(surface_->size());

    // Creation order is drawing order: the panels that open over the others come after them, and the
    // channel buttons come last, so that no panel ever hides them.
    BuildTopRow(surface_);
    databasePanel_ = new DatabasePanel(surface_);
    optionsPanel_ = new ProgramOptionsPanel(surface_);
    optionsPanel_->setGeometry(TwipRect(0, 3480, 3615, 3015));
    waveformPanel_ = new WaveformPanel(surface_);
    waveformPanel_->setGeometry(TwipRect(3720, 5280, 1215, 1215));
    clientPanel_ = new ClientPanel(surface_);
    clientPanel_->setGeometry(TwipRect(5040, 4080, 10095, 2415));
    controlBox_ = new ControlBox(surface_);
    controlBox_->setGeometry(TwipRect(6960, 600, 8295, 5415));
    advancedMenu_ = new AdvancedMenu(surface_);
    advancedMenu_->setGeometry(TwipRect(480, 600, 6375, 5415));
    languagePanel_ = new LanguagePanel(surface_);
    languagePanel_->setGeometry(TwipRect(11640, 840, 2055, 4575));
    channelButtons_ = BuildChannelButtons(surface_);
    announcer_ = new Announcer(surface_);
    settingControls_ = SettingControls(*this);
    for (const char* name : OwnLockedControls)
        lockedControls_.push_back(Control<QWidget>(surface_, name));
    for (const std::vector<QWidget*>& panel :
         {databasePanel_->lockedControls(), optionsPanel_->lockedControls(), waveformPanel_->lockedControls(),
          clientPanel_->lockedControls()})
        lockedControls_.insert(lockedControls_.end(), panel.begin(), panel.end());
    lockedControls_.push_back(advancedMenu_->rescanButton());
    lockedControls_.push_back(advancedMenu_->countLabel());

    channelStates_.fill(Stopped);
    ApplyBuiltInTexts(this, TextWindow::Main);
    nameControls();
    arrangeTabOrder();
    ConnectPanels();

#ifndef QT_NO_SESSIONMANAGER
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this] { SessionSaveRequested(); });
    connect(qApp, &QGuiApplication::saveStateRequest, this, [this] { SessionSaveRequested(); });
#endif
    // The session's end reaches the program as an application quit, which closes every window first.
    qApp->installEventFilter(this);
    // On a scrolled surface the control that takes the focus (by Tab, Ctrl+F) is scrolled into view.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && surface_->isAncestorOf(now))
            scroll_->ensureWidgetVisible(now, 0, 0);
    });
}

MainWindow::~MainWindow() {
    if (engine_) {
        engine_->setDisplay(nullptr);
        engine_->bank().setEcho(nullptr);
    }
}

void MainWindow::BuildTopRow(QWidget* surface) {
    BuildControls(surface, TopRow);
    totalLabel_ = Control<QLabel>(surface, "Label18");
    totalLabel_->setWordWrap(false);
    // The flag is a picture, stretched to its place, that a screen reader presents as a button.
    auto* flag = new FlagButton(surface);
    flag->setObjectName(QStringLiteral("Image1"));
    flag->setGeometry(TwipRect(11880, 0, 1140, 540));
    flag->setScaledContents(true);
    Control<QLabel>(surface, "Image1")->setPixmap(FlagPicture());
    Control<QLabel>(surface, "Image1")->setCursor(Qt::PointingHandCursor);
    // The flag is reached by Tab as well, and shows when it has the focus. A click on it leaves the focus
    // where it is, so that no field is left by it.
    Control<QLabel>(surface, "Image1")->setFocusPolicy(Qt::TabFocus);
    Control<QLabel>(surface, "Image1")
        ->setStyleSheet(QStringLiteral("QLabel:focus { border: 1px dotted black; }"));
    SetButtonColour(Control<QPushButton>(surface, "Command3"), colours::LightRed);
}

void MainWindow::ConnectPanels() {
    connect(Control<QPushButton>(surface_, "Command1"), &QPushButton::clicked, this,
            &MainWindow::addCustomFrequencyClicked);
    connect(Control<QPushButton>(surface_, "Command3"), &QPushButton::clicked, this,
            &MainWindow::quitClicked);
    auto* advanced = Control<QPushButton>(surface_, "Command10");
    connect(advanced, &QPushButton::clicked, this, [this] {
        ShowPanelOnTop(advancedMenu_);
        advancedMenu_->tabOrder().front()->setFocus(Qt::OtherFocusReason);
    });
    // A panel closed gives the focus back to what opened it.
    connect(advancedMenu_->closeButton(), &QPushButton::clicked, advanced,
            [advanced] { advanced->setFocus(Qt::OtherFocusReason); });
    auto* flag = Control<QLabel>(surface_, "Image1");
    connect(languagePanel_->closeButton(), &QPushButton::clicked, flag,
            [flag] { flag->setFocus(Qt::OtherFocusReason); });
    OnClick(flag, [this] { ShowPanelOnTop(languagePanel_); });
    const auto openLanguages = [this] {
        ShowPanelOnTop(languagePanel_);
        // From the keyboard, on into the panel: to the language chosen now.
        languagePanel_->option(languagePanel_->selectedOption() - EnglishOption)
            ->setFocus(Qt::TabFocusReason);
    };
    OnKeyClick(flag, openLanguages);
    // A screen reader's press of the flag is a press from the keyboard.
    connect(Control<FlagButton>(surface_, "Image1"), &FlagButton::activated, this, openLanguages);
    for (int i = 0; i < ChannelCount; ++i)
        connect(channelButtons_[std::size_t(i)], &QPushButton::clicked, this,
                [this, i] { emit channelButtonClicked(i); });

    // The browsing's events: each reaches it while there is one.
    connect(databasePanel_, &DatabasePanel::filterChanged, this, [this] {
        if (browsing_)
            browsing_->RebuildDatabaseList();
    });
    connect(databasePanel_, &DatabasePanel::lineClicked, this, [this](int line) {
        if (browsing_)
            browsing_->ClickLine(line);
    });
    connect(databasePanel_, &DatabasePanel::lineDoubleClicked, this, [this](int line) {
        if (browsing_)
            browsing_->PickLine(line);
    });
    connect(optionsPanel_, &ProgramOptionsPanel::repeatsChanged, this, [this] {
        if (browsing_)
            browsing_->Reassemble();
    });
    connect(clientPanel_, &ClientPanel::removeEntryRequested, this, [this](int entry) {
        if (browsing_)
            browsing_->RemoveEntry(entry);
    });
    connect(clientPanel_, &ClientPanel::clearSelectionRequested, this, [this] {
        if (browsing_)
            browsing_->ClearSelectedPrograms();
    });
    connect(advancedMenu_, &AdvancedMenu::reloadDatabaseClicked, this, [this] {
        if (browsing_)
            browsing_->ReloadFromMenu();
    });

    connect(optionsPanel_, &ProgramOptionsPanel::presetClicked, this, &MainWindow::ApplyPreset);
    // Every number field is brought into its range when the operator leaves it after an edit; the
    // refresh rate does more than that and has its own handler.
    for (const FieldBounds& b : ClampBoundsTable()) {
        QLineEdit* field = settingControls_.get<QLineEdit>(QString::fromLatin1(b.control));
        Q_ASSERT(field);
        OnEditedFieldLeft(field, [field, b] { field->setText(ClampField(field->text(), b.min, b.max)); });
    }
    QLineEdit* generatorCount = advancedMenu_->generatorCountField();
    OnEditedFieldLeft(generatorCount, [generatorCount] {
        generatorCount->setText(ClampGeneratorCount(generatorCount->text()));
    });

    connect(clientPanel_, &ClientPanel::sendEmailRequested, this, &MainWindow::sendEmailClicked);
    connect(clientPanel_, &ClientPanel::identifyRequested, this, &MainWindow::ShowIdentifier);

    connect(advancedMenu_, &AdvancedMenu::refreshRateLeft, this, &MainWindow::ApplyRefreshRate);
    connect(advancedMenu_, &AdvancedMenu::resetValuesClicked, this, &MainWindow::ResetValues);
    connect(advancedMenu_, &AdvancedMenu::rescanPortsClicked, this, &MainWindow::rescanPortsClicked);
    connect(advancedMenu_, &AdvancedMenu::identifyPortsClicked, this, &MainWindow::identifyPortsClicked);

    connect(languagePanel_, &LanguagePanel::languageChosen, this, &MainWindow::languageChosen);

    auto* find = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F), this);
    find->setContext(Qt::WindowShortcut);
    connect(find, &QShortcut::activated, this, [this] {
        QLineEdit* search = databasePanel_->searchField();
        search->setFocus(Qt::ShortcutFocusReason);
        search->selectAll();
    });
}

void MainWindow::arrangeTabOrder() {
    // From the search field along the top row, then the panels left to right and top to bottom, the
    // panels that open over them, and the channel buttons in their numbers' order.
    std::vector<QWidget*> order = databasePanel_->tabOrder();
    const std::vector<QWidget*> topRow =
        ControlsNamed(surface_, {"Command1", "Image1", "Command10", "Command3"});
    order.insert(order.begin() + 2, topRow.begin(), topRow.end());
    for (const std::vector<QWidget*>& panel :
         {optionsPanel_->tabOrder(), waveformPanel_->tabOrder(), clientPanel_->tabOrder(),
          advancedMenu_->tabOrder(), controlBox_->tabOrder(), languagePanel_->tabOrder()})
        order.insert(order.end(), panel.begin(), panel.end());
    order.insert(order.end(), channelButtons_.begin(), channelButtons_.end());
    for (std::size_t i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void MainWindow::nameControls() {
    for (int i = 0; i < ChannelCount; ++i) {
        NameChannelButton(i);
        ShowChannelDescription(i);
    }
    // The flag says which language is in use; the panel's row shows its name in that language.
    Control<QLabel>(surface_, "Image1")
        ->setAccessibleName(language_.text(u"LanguageText") + QStringLiteral(": ") +
                            languagePanel_->optionCaption(languagePanel_->selectedOption()));
    databasePanel_->nameControls(language_);
    clientPanel_->nameControls(language_);
    controlBox_->nameControls(language_);
    advancedMenu_->nameControls(language_);
    languagePanel_->nameControls(language_);
}

void MainWindow::NameChannelButton(int channel) {
    // "Channel 5, 40%": the number and the progress the caption shows below it.
    const std::size_t c = std::size_t(channel);
    QString name = language_.text(u"MSG15") + u' ' + QString::number(channel + 1);
    if (!channelProgress_[c].isEmpty())
        name += QStringLiteral(", ") + channelProgress_[c];
    if (channelButtons_[c]->accessibleName() != name)
        channelButtons_[c]->setAccessibleName(name);
}

void MainWindow::Announce(const QString& sentence) {
    announcer_->say(sentence);
}

void MainWindow::setEngine(ChannelEngine* engine) {
    if (engine_) {
        engine_->setDisplay(nullptr);
        engine_->bank().setEcho(nullptr);
    }
    engine_ = engine;
    if (engine_) {
        engine_->setDisplay(this);
        engine_->bank().setEcho(this);
    }
}

void MainWindow::setSchedulerTimer(SchedulerTimer* timer) {
    timer_ = timer;
}

void MainWindow::setBrowsing(Browsing* browsing) {
    browsing_ = browsing;
    if (browsing_)
        browsing_->Reassemble();
}

BrowseFilter MainWindow::browseFilter() const {
    return {databasePanel_->boxes(), databasePanel_->searchText()};
}

void MainWindow::showBrowseList(const FrequencyDatabase& database, const BrowserList& list) {
    databasePanel_->showList(database, list);
    advancedMenu_->setCountText(list.countText);
}

void MainWindow::showDescription(const QString& text) {
    databasePanel_->showDescription(text);
}

void MainWindow::showAssembly(const QStringList& names, const QString& total, const QString& totalToolTip) {
    clientPanel_->showSelection(names);
    totalLabel_->setText(total);
    totalLabel_->setToolTip(totalToolTip);
}

void MainWindow::setReloadEnabled(bool enabled) {
    advancedMenu_->reloadButton()->setEnabled(enabled);
}

ProgramOptions MainWindow::currentOptions() const {
    ProgramOptions options;
    optionsPanel_->readInto(options);
    options.waveform = waveformPanel_->waveform();
    return options;
}

void MainWindow::showOptions(const ProgramOptions& options) {
    // Only the option fields: the defaults never change the waveform, and reading it back through
    // ProgramOptions would select Square where a file had cleared all three buttons.
    optionsPanel_->showOptions(options);
}

void MainWindow::ApplyPreset(Preset preset) {
    for (const PresetSetting& setting : PresetSettings(preset))
        ApplyPresetSettingTo(settingControls_, setting);
}

void MainWindow::SetMainControlsEnabled(bool enabled) {
    for (QWidget* control : lockedControls_)
        control->setEnabled(enabled);
}

void MainWindow::ApplyRefreshRate() {
    showRefreshRate(SetRefreshRate(advancedMenu_->refreshRateField()->text()));
}

void MainWindow::showRefreshRate(const RefreshRate& rate) {
    advancedMenu_->refreshRateField()->setText(rate.fieldText);
    if (timer_)
        timer_->setIntervalMs(rate.intervalMs);
    gateHertz_ = rate.gateHertz;
    optionsPanel_->gateLabel()->setText(GateCaption(language_, gateHertz_));
}

void MainWindow::RestoreGateLabel() {
    if (!gateHertz_.isEmpty())
        optionsPanel_->gateLabel()->setText(GateCaption(language_, gateHertz_));
}

void MainWindow::ResetValues() {
    if (engine_) {
        engine_->ResetValues();
        return;
    }
    setTimerConflicts(QStringLiteral("0"));
    setWriteConflicts(QStringLiteral("0"));
}

void MainWindow::ShowIdentifier() {
    static const ChannelArray NoChannels{};
    identifier_->ShowFor(engine_ ? engine_->channels : NoChannels);
}

void MainWindow::ShowPanelOnTop(QWidget* panel) {
    panel->show();
    panel->raise();
    // Channels 125 to 127 stand just below the control box's lower edge; they stay in front of it.
    for (int i = ChannelCount - 3; i < ChannelCount; ++i)
        channelButtons_[std::size_t(i)]->raise();
}

void MainWindow::ShowControlBox() {
    ShowPanelOnTop(controlBox_);
    // The box may have been opened from another window (the bank overview): the keys go where the box is.
    if (!isActiveWindow()) {
        raise();
        activateWindow();
    }
    controlBox_->tabOrder().front()->setFocus(Qt::OtherFocusReason);
}

bool MainWindow::CoveredByPanel(const QWidget* control) const {
    // The child of the surface that holds the control: what stands in front of what is decided there.
    const QWidget* holder = control;
    while (holder->parentWidget() && holder->parentWidget() != surface_)
        holder = holder->parentWidget();
    if (holder->parentWidget() != surface_)
        return false;
    const QObjectList& stacking = surface_->children(); // the topmost last
    const QRect area(control->mapTo(surface_, QPoint(0, 0)), control->size());
    for (const QWidget* panel : {static_cast<QWidget*>(controlBox_), static_cast<QWidget*>(advancedMenu_),
                                 static_cast<QWidget*>(languagePanel_)}) {
        if (panel == holder || panel->isHidden() || stacking.indexOf(panel) < stacking.indexOf(holder))
            continue;
        if (panel->geometry().intersects(area))
            return true;
    }
    return false;
}

bool MainWindow::focusNextPrevChild(bool next) {
    // A covered control leaves the Tab chain only while Qt walks it, so that the focus never lands where
    // the operator cannot see it; a click on a part still in sight reaches it as before.
    std::vector<std::pair<QWidget*, Qt::FocusPolicy>> covered;
    if (!controlBox_->isHidden() || !advancedMenu_->isHidden() || !languagePanel_->isHidden()) {
        for (QWidget* w : surface_->findChildren<QWidget*>()) {
            if ((w->focusPolicy() & Qt::TabFocus) && CoveredByPanel(w)) {
                covered.emplace_back(w, w->focusPolicy());
                w->setFocusPolicy(Qt::FocusPolicy(w->focusPolicy() & ~Qt::TabFocus));
            }
        }
    }
    const bool moved = QMainWindow::focusNextPrevChild(next);
    for (const auto& [w, policy] : covered)
        w->setFocusPolicy(policy);
    return moved;
}

void MainWindow::UnloadWindow() {
    unloading_ = true;
    identifier_->close();
    splash_->close();
    close();
}

void MainWindow::SessionSaveRequested() {
    // A save request alone ends nothing: the operator may cancel the logout and work on, and the close
    // box must still be refused then.
    sessionSaveRequested_ = true;
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == qApp && event->type() == QEvent::Quit && sessionSaveRequested_ && !sessionEnding_) {
        // Only for this quit: should another window refuse it, the close box is refused again after it.
        sessionEnding_ = true;
        QTimer::singleShot(0, this, [this] { sessionEnding_ = false; });
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (unloading_ || sessionEnding_) {
        unloading_ = true;
        event->accept();
        emit closed();
        return;
    }
    event->ignore();
    dialogs_.tell(language_.text(u"MSGBOX11TEXT"), language_.text(u"MSGBOX11TITLE"));
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (centred_)
        return;
    centred_ = true;
    if (QWindow* handle = windowHandle())
        connect(handle, &QWindow::screenChanged, this, &MainWindow::FitToScreen);
    FitToScreen(screen());
}

void MainWindow::FitToScreen(QScreen* screen) {
    if (!screen)
        return;
    FitTo(screen->availableGeometry().size());
    move(screen->availableGeometry().center() - frameGeometry().center() + pos());
}

void MainWindow::FitTo(QSize available) {
    // The frame is known once the window system has framed the window; until then only the window.
    const QSize frame = frameGeometry().size() - geometry().size();
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroll_->verticalScrollBar());
    setFixedSize(FittedWindowSize(surface_->size(), available - frame, bar));
}

bool MainWindow::scrolls() const {
    return scroll_->horizontalScrollBar()->maximum() > 0 || scroll_->verticalScrollBar()->maximum() > 0;
}

void MainWindow::setChannelCaption(int channel, const QString& caption) {
    if (channel < 0 || channel >= ChannelCount)
        return;
    channelButtons_[std::size_t(channel)]->setText(caption);
    const qsizetype lineEnd = caption.indexOf(u'\n');
    channelProgress_[std::size_t(channel)] = lineEnd < 0 ? QString() : caption.mid(lineEnd + 1);
    NameChannelButton(channel);
}

void MainWindow::setChannelToolTip(int channel, const QString& tip) {
    if (channel < 0 || channel >= ChannelCount)
        return;
    channelButtons_[std::size_t(channel)]->setToolTip(tip + u'\n' +
                                                      channelDescriptions_[std::size_t(channel)]);
}

QString MainWindow::channelToolTip(int channel) const {
    if (channel < 0 || channel >= ChannelCount)
        return {};
    QString tip = channelButtons_[std::size_t(channel)]->toolTip();
    const QString tail = u'\n' + channelDescriptions_[std::size_t(channel)];
    if (tip.endsWith(tail))
        tip.chop(tail.size());
    return tip;
}

void MainWindow::setChannelNote(int channel, const QString& note) {
    if (channel < 0 || channel >= ChannelCount)
        return;
    channelNotes_[std::size_t(channel)] = note;
    ShowChannelDescription(channel);
}

void MainWindow::ShowChannelDescription(int channel) {
    // Each status has its own colour; the words say the same for whoever cannot tell the colours apart.
    const std::size_t c = std::size_t(channel);
    const QString tip = channelToolTip(channel);
    QString description = ChannelStateText(language_, channelStates_[c]);
    if (!channelNotes_[c].isEmpty())
        description += u'\n' + channelNotes_[c];
    channelDescriptions_[c] = description;
    channelButtons_[c]->setAccessibleDescription(description);
    setChannelToolTip(channel, tip);
}

void MainWindow::setChannelColour(int channel, Rgb colour) {
    if (channel < 0 || channel >= ChannelCount)
        return;
    SetButtonColour(channelButtons_[std::size_t(channel)], colour);
    for (std::int32_t status : {Stopped, Paused, Running, Held}) {
        if (LookOfStatus(status).colour == colour && channelStates_[std::size_t(channel)] != status) {
            channelStates_[std::size_t(channel)] = status;
            ShowChannelDescription(channel);
        }
    }
}

void MainWindow::selectStepRow(int row) {
    controlBox_->selectStepRow(row);
}

void MainWindow::setElapsedText(const QString& text) {
    controlBox_->setElapsedText(text);
}

void MainWindow::setTimerConflicts(const QString& text) {
    advancedMenu_->setTimerConflicts(text);
}

void MainWindow::setWriteConflicts(const QString& text) {
    advancedMenu_->setWriteConflicts(text);
}

void MainWindow::paintChannelStatus(int channel, const StatusLook& look) {
    controlBox_->paint(look);
    setChannelColour(channel, look.colour);
}

void MainWindow::addDeviceLine(const QString& line, const QString& why) {
    QListWidget* list = advancedMenu_->portList();
    list->addItem(line);
    if (!why.isEmpty())
        list->item(list->count() - 1)->setToolTip(why);
}

void MainWindow::showGeneratorNotice(const QString& title, const QString& text) {
    if (!generatorNotice_) {
        generatorNotice_ = new QMessageBox(QMessageBox::Information, title, text, QMessageBox::Ok, this);
        generatorNotice_->setAttribute(Qt::WA_DeleteOnClose);
        generatorNotice_->setModal(false);
        generatorNotice_->setWindowModality(Qt::NonModal);
        connect(generatorNotice_, &QMessageBox::finished, this, &MainWindow::generatorNoticeClosed);
    }
    generatorNotice_->setWindowTitle(title);
    generatorNotice_->setText(text);
    ShowButtonTexts(*generatorNotice_, language_);
    generatorNotice_->show();
}

bool MainWindow::echoVisible() const {
    // Visible as the menu's own state: shown by "Advanced" and not yet closed, whether or not the window
    // is on the screen at this moment.
    return !advancedMenu_->isHidden();
}

void MainWindow::showEcho(int channelNumber, const QString& commandText) {
    if (echoVisible())
        advancedMenu_->showEcho(channelNumber, commandText);
}

} // namespace halvex

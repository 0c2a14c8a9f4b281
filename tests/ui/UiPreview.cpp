// SPDX-License-Identifier: GPL-3.0-or-later
// Shows the main window as it looks in use, for screenshots of the layout: a catalogue from the working
// directory, a few generators found, two sets picked and a running channel. Not a test; run it under a
// display (or Xvfb) and capture the screen.
//
//   ui_preview [main|advanced|controlbox|language|splash|identifier]
#include "database/ApplyTable.h"
#include "engine/ChannelEngine.h"
#include "generator/FakeSerialPort.h"
#include "generator/GeneratorBank.h"
#include "i18n/LanguageTable.h"
#include "ui/ChannelIdentifier.h"
#include "ui/ControlBox.h"
#include "ui/MainWindow.h"
#include "ui/MessageBoxDialogs.h"
#include "ui/SplashWindow.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

using namespace halvex;

// Builds the real window over fake generators, writes the channel states straight into the engine
// rather than clicking them in, opens the panel that the mode word asks for, and only then shows
// the window and enters the event loop. A word that matches no branch leaves the plain main view.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("main");

    LanguageTable language;
    language.setText(u"MSG6", QStringLiteral("Database Entries"));
    language.setText(u"MSG7", QStringLiteral("Total Run Time"));
    language.setText(u"MSG8", QStringLiteral("minutes"));
    MessageBoxDialogs dialogs;
    ApplyTable applyTable;
    BuildApplyTable(applyTable);
    GeneratorBank bank;
    ChannelEngine engine(bank, applyTable);

    MainWindow window(language, dialogs);
    // The window takes the dialogs in its constructor, so they must exist first and can be given
    // their parent only now.
    dialogs.setParent(&window);
    window.setEngine(&engine);
    Browsing browsing(language, dialogs, window, QDir::currentPath());
    window.setBrowsing(&browsing);
    browsing.ReloadDatabase();

    // Generators on the first 40 channels and on 125 to 127, a few of them in use.
    for (int i = 0; i < ChannelCount; ++i) {
        // Channel numbers are one above the index: the skipped indices 40 to 123 are channels 41
        // to 124, and index 124 is channel 125.
        if (i >= 40 && i < 124)
            continue;
        bank.setPort(i, std::make_unique<FakeSerialPort>(QStringLiteral("Prolific USB-to-Serial Comm Port")),
                     DdsGeneratorModel());
        // No port scan runs here, so the flag and the button's visibility are set by hand to match
        // the port just installed.
        engine.channels[std::size_t(i)].GeneratorPresent = true;
        window.channelButton(i)->show();
        engine.ShowChannelStatus(i);
    }
    const QStringList steps = {"727;180", "787;180", "880;180", "1550;180", "2128;180", "0;60"};
    // Indices again, so these are channels 2, 5, 6 and 10; the last is held, the others run.
    for (int i : {1, 4, 5, 9}) {
        ChannelState& c = engine.channels[std::size_t(i)];
        c.steps.load(steps);
        c.stepCount = int(steps.size());
        c.repeatProgram = QStringLiteral("1");
        c.status = i == 9 ? Held : Running;
        c.clientNames = i == 4 ? QStringLiteral("Ann Example") : QStringLiteral("Client %1").arg(i + 1);
        // The count is 1442 for indices 1, 5 and 9, whose remainder is 1, and a single tick for
        // index 4. Tick takes no channel, so channels set up in earlier rounds are there for the
        // later ticks too.
        for (int tick = 0; tick < 1 + 1441 * (i % 4); ++tick)
            engine.Tick();
        engine.ShowChannelStatus(i);
    }
    engine.channels[7].clientNames = QStringLiteral("Ann Example");

    auto* list = window.findChild<QAbstractItemView*>(QStringLiteral("List1"));
    // The signal is raised directly because the window is not on the screen yet, so there is no
    // row to aim a mouse at. Both picks need a catalogue that lists at least four lines.
    for (int line : {0, 3})
        emit list->doubleClicked(list->model()->index(line, 0));
    list->setCurrentIndex(list->model()->index(3, 0));
    window.findChild<QLineEdit*>(QStringLiteral("Text7"))->setText(QStringLiteral("Ann Example"));
    window.findChild<QLineEdit*>(QStringLiteral("Text13"))->setText(QStringLiteral("ann@example.org"));
    window.findChild<QPlainTextEdit*>(QStringLiteral("Text6"))
        ->setPlainText(QStringLiteral("Second session.\nFeels better after the first one."));

    if (mode == u"advanced") {
        window.findChild<QPushButton*>(QStringLiteral("Command10"))->click();
        std::ignore = engine.SendGeneratorCommand(4, GeneratorSetting::Frequency, 787);
        window.findChild<QListWidget*>(QStringLiteral("List8"))
            ->addItems({QStringLiteral("Port 1: Prolific USB-to-Serial Comm Port"),
                        QStringLiteral("Port 2: Prolific USB-to-Serial Comm Port")});
    } else if (mode == u"controlbox") {
        // Index 4 is channel 5, the number the title below carries; the open channel is set before
        // the status is shown and the ticks run.
        engine.values.openChannel = 4;
        window.controlBox()->setSteps(steps);
        window.controlBox()->programList()->addItems(browsing.selection().names);
        window.controlBox()->setTitle(QStringLiteral(" 5  "));
        window.controlBox()->show();
        engine.ShowChannelStatus(4);
        window.SetMainControlsEnabled(false);
        for (int tick = 0; tick < 1441; ++tick)
            engine.Tick();
    } else if (mode == u"language") {
        window.findChild<QWidget*>(QStringLiteral("Frame7"))->show();
    }

    window.show();
    if (mode == u"splash")
        window.splash().ShowStatus(QStringLiteral("Please wait for Halvex to load ..."));
    else if (mode == u"identifier")
        window.findChild<QPushButton*>(QStringLiteral("Command19"))->click();
    QObject::connect(&window, &MainWindow::quitClicked, &window, &MainWindow::UnloadWindow);
    return app.exec();
}

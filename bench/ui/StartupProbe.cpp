// SPDX-License-Identifier: GPL-3.0-or-later
// The program that bench_startup times: started in a working folder, it starts up as halvex does (the
// session with the system's serial ports, its message boxes, its single-copy guard) or only shows a bare
// window, writes one line to standard output when that window is first painted, and ends.
//
//   halvex-startup-probe halvex|bare
#include "generator/SystemSerialPort.h"
#include "reporting/SystemMail.h"
#include "support/Clock.h"
#include "ui/MessageBoxDialogs.h"
#include "ui/Platform.h"
#include "ui/Session.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QWidget>

#include <cstdio>

namespace {

// Says so at the window's first paint and ends the event loop.
class FirstPaint : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            std::fputs("painted\n", stdout);
            std::fflush(stdout);
            QMetaObject::invokeMethod(
                qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool seen_ = false;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    const bool bare = argc > 1 && qstrcmp(argv[1], "bare") == 0;
    FirstPaint painted;
    if (bare) {
        QWidget window;
        window.resize(800, 600);
        window.installEventFilter(&painted);
        window.show();
        return app.exec();
    }
    const QString workingDirectory = QDir::currentPath();
    halvex::MessageBoxDialogs dialogs;
    halvex::SystemClock clock;
    const auto mail = halvex::MakeSystemMailService();
    halvex::LocalInstanceGuard instanceGuard(workingDirectory);
    halvex::DetachedLauncher launcher;
    halvex::Session session(workingDirectory,
                            {dialogs, *mail, clock, instanceGuard, launcher, halvex::MakeSystemSerialPort,
                             [] { QCoreApplication::processEvents(); }});
    dialogs.setParent(&session.window());
    dialogs.setTexts(&session.texts());
    if (!session.Start() || session.hasEnded())
        return 1;
    session.window().installEventFilter(&painted);
    session.window().show();
    const int status = app.exec();
    // No generator is left sending: the probe ends without Quit's files.
    session.EndUnsaved();
    return status;
}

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

// Says so at the first paint of the window or of any control in it, and ends the event loop. Watching
// the whole application matters on a display server: there the window itself may paint nothing of its
// own, its controls covering it.
class FirstPaint : public QObject {
public:
    void watch(const QWidget* window) { window_ = window; }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !seen_ && window_ != nullptr && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window() == window_) {
            seen_ = true;
            std::fputs("painted\n", stdout);
            std::fflush(stdout);
            QMetaObject::invokeMethod(
                qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    const QWidget* window_ = nullptr;
    bool seen_ = false;
};

} // namespace

int main(int argc, char** argv) {
    const bool bare = argc > 1 && qstrcmp(argv[1], "bare") == 0;
    // As the program does, before any thread starts.
    if (!bare)
        halvex::PrepareSystemSerialPorts();
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    FirstPaint painted;
    if (bare) {
        QWidget window;
        window.resize(800, 600);
        painted.watch(&window);
        app.installEventFilter(&painted);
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
    painted.watch(&session.window());
    app.installEventFilter(&painted);
    session.window().show();
    const int status = app.exec();
    // No generator is left sending: the probe ends without Quit's files.
    session.EndUnsaved();
    return status;
}

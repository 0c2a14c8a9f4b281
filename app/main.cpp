// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandLine.h"
#include "generator/SystemSerialPort.h"
#include "i18n/Messages.h"
#include "operations/ProgramFolder.h"
#include "reporting/EmailReport.h"
#include "reporting/SystemMail.h"
#include "support/Clock.h"
#include "ui/MessageBoxDialogs.h"
#include "ui/Platform.h"
#include "ui/Session.h"

#include <QApplication>
#include <QDir>

int main(int argc, char** argv) {
    if (const auto answered = halvex::AnswerCommandLine(argc, argv))
        return *answered;
    // Before any thread starts.
    halvex::PrepareSystemSerialPorts();
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Halvex"));
    // The program ends through Quit (or when start-up says so), not when its last window closes.
    app.setQuitOnLastWindowClosed(false);

    // Started in a folder without the language files and the catalogue, the program finds the shipped
    // ones and works where the operator's files belong; the caption then says where that is.
    const halvex::ProgramFolder place =
        halvex::ChooseProgramFolder(QDir::currentPath(), halvex::UserDataFolder(),
                                    halvex::ShippedDataFolders(QCoreApplication::applicationDirPath()));
    if (place.moved && !QDir::setCurrent(place.folder))
        qWarning("Halvex cannot work in %s", qPrintable(place.folder));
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
    session.setFolderShown(place.worthTelling());
    session.setSimulatedBank(halvex::SimulatedBankProgram(QCoreApplication::applicationDirPath()));
    instanceGuard.setRaiseHandler([&] { session.BringToFront(); });
    // A message that could not be delivered is logged; a report that did not reach all its recipients
    // is shown once, naming them, without stopping the operator.
    mail->setFailureHandler([&](const QString& to, const QString& why) {
        halvex::LogEmailFailure(workingDirectory, to, why, clock);
    });
    mail->setReportFailureHandler([&](const QList<halvex::MailFailure>& failed) {
        QList<std::pair<QString, QString>> lines;
        for (const halvex::MailFailure& f : failed)
            lines.append({f.to, f.why});
        halvex::ShowNoticeDialog(&session.window(), session.texts().text(u"EmailNotSentTitle"),
                                 halvex::EmailNotSentNotice(session.texts(), lines), session.texts());
    });
    // Ended any other way than Quit (a signal, or the window system's exit when the display is lost),
    // the program leaves no generator sending its last frequency; it saves nothing then.
    halvex::ProgramEndWatch endWatch([&](halvex::ProgramEndWatch::Cause cause) {
        if (cause == halvex::ProgramEndWatch::Cause::Exit)
            session.SilenceForEnd();
        else
            session.EndUnsaved();
    });
    QObject::connect(
        &session, &halvex::Session::ended, &app, [&] { QCoreApplication::exit(endWatch.exitCode()); },
        Qt::QueuedConnection);

    // A signal while start-up lets events run ends the program as soon as start-up is done.
    if (!session.Start() || session.hasEnded())
        return endWatch.exitCode();
    session.window().show();
    return app.exec();
}

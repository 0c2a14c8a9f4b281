// SPDX-License-Identifier: GPL-3.0-or-later
// halvex-gensim --dir DIR --ports LIST [--log FILE] [--unplug PORT@SECONDS]... [--replug PORT@SECONDS]...
// halvex-gensim --help
//
// A bank of simulated generators on pseudo-terminals, linked in DIR/gensim and mapped in
// DIR/SerialPorts.txt, so that the program finds and drives them as it would real ones. See README.md
// beside this file.
#include "BankTable.h"
#include "GeneratorBankSim.h"
#include "PortList.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSocketNotifier>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Turns the command line into a running bank and takes it down again. Arguments are checked and
// the log opened first, so a mistake there ends with status 2 before any terminal exists; a
// failure to set up the socket pair or the bank ends with 1. The event loop then runs until SIGINT
// or SIGTERM. The handler and the loop share this socket pair: the handler writes a byte into end
// 1, a notifier on end 0 calls quit(), and main() goes on past exec() to clean up in ordinary
// code.
int signalPipe[2] = {-1, -1};

// Calls write() alone: a signal can interrupt the program in the middle of an allocation, and Qt
// and stdio calls are not async-signal-safe. The byte's value means nothing; its arrival is the
// message.
void OnSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const auto n = ::write(signalPipe[1], &byte, 1);
}

constexpr const char* UsageLine =
    "usage: halvex-gensim --dir DIR --ports LIST [--log FILE] [--unplug PORT@SECONDS]...\n"
    "                     [--replug PORT@SECONDS]...\n";

int Usage(const QString& problem) {
    std::fprintf(stderr, "halvex-gensim: %s\n%s", problem.toLocal8Bit().constData(), UsageLine);
    return 2;
}

// --help: the usage and every option, on standard output.
int Help(const QCommandLineParser& parser) {
    // Qt's help text starts with a usage line of its own, which is cut off so that UsageLine can
    // stand in its place. Without the heading indexOf() gives -1, and mid(-1) keeps the whole
    // text.
    QString options = parser.helpText();
    options = options.mid(options.indexOf(QStringLiteral("Options:")));
    std::fprintf(stdout,
                 "%s\nA bank of simulated frequency generators on pseudo-terminals, mapped in "
                 "DIR/SerialPorts.txt.\n\n%s",
                 UsageLine, options.toLocal8Bit().constData());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption dirOption(QStringLiteral("dir"), QStringLiteral("Folder of SerialPorts.txt."),
                                       QStringLiteral("DIR"));
    const QCommandLineOption portsOption(
        QStringLiteral("ports"), QStringLiteral("Ports, e.g. 1-8 or 1,3,5-7."), QStringLiteral("LIST"));
    const QCommandLineOption logOption(QStringLiteral("log"), QStringLiteral("Where received lines go."),
                                       QStringLiteral("FILE"));
    const QCommandLineOption unplugOption(QStringLiteral("unplug"),
                                          QStringLiteral("Pull out a port's adapter."),
                                          QStringLiteral("PORT@SECONDS"));
    const QCommandLineOption replugOption(QStringLiteral("replug"),
                                          QStringLiteral("Plug a pulled port's adapter in again."),
                                          QStringLiteral("PORT@SECONDS"));
    // A help option of its own: Qt's would add --help-all, and the bank takes none of Qt's options.
    const QCommandLineOption helpOption(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                        QStringLiteral("Show this help and end."));
    parser.addOptions({dirOption, portsOption, logOption, unplugOption, replugOption, helpOption});
    // parse() only reports an error, where process() would print it and end the program itself.
    if (!parser.parse(app.arguments()))
        return Usage(parser.errorText());
    if (parser.isSet(helpOption))
        return Help(parser);
    if (!parser.positionalArguments().isEmpty())
        return Usage(QStringLiteral("unexpected argument %1").arg(parser.positionalArguments().first()));
    if (!parser.isSet(dirOption) || !parser.isSet(portsOption))
        return Usage(QStringLiteral("--dir and --ports are needed"));
    const QString dir = parser.value(dirOption);
    if (!QDir(dir).exists())
        return Usage(QStringLiteral("no folder %1").arg(dir));
    const auto ports = halvex::ParsePortList(parser.value(portsOption));
    if (!ports)
        return Usage(QStringLiteral("bad port list %1").arg(parser.value(portsOption)));

    QString problem;
    const auto plugEvents =
        halvex::ParsePlugEvents(parser.values(unplugOption), parser.values(replugOption), *ports, &problem);
    if (!plugEvents)
        return Usage(problem);

    QFile log;
    // The comma sets the file name first and yields the result of open(). An earlier log is
    // emptied; without --log the lines go to standard error.
    const bool logOpen = parser.isSet(logOption) ? (log.setFileName(parser.value(logOption)),
                                                    log.open(QIODevice::WriteOnly | QIODevice::Truncate))
                                                 : log.open(stderr, QIODevice::WriteOnly);
    if (!logOpen)
        return Usage(QStringLiteral("cannot write %1: %2").arg(parser.value(logOption), log.errorString()));

    // Caught before the bank has anything to clean up, so that an early SIGTERM still takes its lines and
    // links away again.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0)
        return 1;
    QSocketNotifier signalNotifier(signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&signalNotifier, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    // The handlers come after the socket pair, as they would otherwise write to descriptor -1 and
    // lose the signal. A signal caught before exec() leaves its byte waiting for the notifier.
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);

    // Declared after the log and so destroyed before it: the log pointer given to the bank
    // outlasts the bank.
    halvex::GeneratorBankSim bank;
    QString error;
    if (!bank.open(*ports, &error) || !bank.writePortMap(dir, &error)) {
        std::fprintf(stderr, "halvex-gensim: %s\n", error.toLocal8Bit().constData());
        return 1;
    }
    bank.setLog(&log);
    for (const halvex::PlugEvent& e : *plugEvents) {
        if (e.plugged)
            bank.replugAfter(e.port, e.ms);
        else
            bank.unplugAfter(e.port, e.ms);
    }

    QTimer table;
    // ESC [H puts the cursor at the top left and ESC [J clears from there down, so each table
    // replaces the last. Redirected output gets no table.
    if (::isatty(STDOUT_FILENO)) {
        QObject::connect(&table, &QTimer::timeout, [&bank] {
            const QByteArray text = "\x1b[H\x1b[J" + halvex::BankTableText(bank);
            std::fwrite(text.constData(), 1, std::size_t(text.size()), stdout);
            std::fflush(stdout);
        });
        table.start(250);
    }

    app.exec();
    table.stop();
    // Called before the bank is destroyed, since its destructor leaves the map's lines in place. A
    // failure is printed, but the status stays 0.
    if (!bank.removePortMap(&error))
        std::fprintf(stderr, "halvex-gensim: %s\n", error.toLocal8Bit().constData());
    log.flush();
    return 0;
}

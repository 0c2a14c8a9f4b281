// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandLine.h"
#include "Console.h"

#include "support/ProgramInfo.h"

#include <QCommandLineParser>
#include <QCoreApplication>

namespace halvex {

std::optional<int> AnswerCommandLine(int argc, char** argv) {
    if (argc <= 1)
        return std::nullopt;
    // Only an answer needs the console: a window program tied to one would end when it is closed.
    UseParentConsole();
    // A core application only, so that no display is opened for an answer on the terminal.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("halvex"));
    QCoreApplication::setApplicationVersion(VersionText());
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Drives a bank of frequency generators on USB-to-serial adapters from one window.\n"
                       "Start it in the folder that holds its catalogue, settings and language files."));
    // Help of its own rather than Qt's, whose --help-all would list Qt's options: the program refuses
    // those like any other argument.
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Displays help on commandline options."));
    parser.addOption(help);
    const QCommandLineOption version = parser.addVersionOption();
    const bool parsed = parser.parse(QCoreApplication::arguments());
    if (parsed && parser.positionalArguments().isEmpty()) {
        if (parser.isSet(help)) {
            WriteAnswer(AnswerTo::Output, parser.helpText());
            return 0;
        }
        if (parser.isSet(version)) {
            WriteAnswer(AnswerTo::Output, QStringLiteral("halvex %1\n").arg(VersionText()));
            return 0;
        }
    }
    // A positional argument is named; otherwise the first argument ("--" alone parses to nothing).
    const QStringList positional = parser.positionalArguments();
    const QString problem = !parsed ? parser.errorText()
                                    : QStringLiteral("Unknown argument '%1'.")
                                          .arg(positional.isEmpty() ? QCoreApplication::arguments().value(1)
                                                                    : positional.first());
    WriteAnswer(AnswerTo::Error, QStringLiteral("halvex: %1\n\n%2").arg(problem, parser.helpText()));
    return 2;
}

} // namespace halvex

// SPDX-License-Identifier: GPL-3.0-or-later
#include "reporting/RunLog.h"

#include "support/TextFile.h"

#include <QLoggingCategory>

// Formats one entry about a channel and appends it to Halvex.log. WriteRunLog reads the clock
// once, so that date and time belong to the same moment, has RunLogEntry build the lines, and
// appends them in one call. RunLogEntry itself touches neither file nor clock. The logging
// category receives append failures from here and from the e-mail log, which only declares it, so
// it must be defined exactly once and outside the namespace.
Q_LOGGING_CATEGORY(lcReporting, "halvex.reporting", QtInfoMsg)

namespace halvex {

QStringList RunLogEntry(RunLogKind kind, const QString& channelNumber, const RunLogWindow& w,
                        const QString& date, const QString& time) {
    QString head;
    if (!w.names.isEmpty())
        head += w.names + u' ';
    if (!w.emails.isEmpty())
        head += u'(' + w.emails + QStringLiteral(") ");
    head += date + u' ' + time + QStringLiteral(" USB Channel ") + channelNumber;
    switch (kind) {
    case RunLogKind::Started:
        head += QStringLiteral(" Started");
        break;
    case RunLogKind::Paused:
        head += QStringLiteral(" Paused");
        break;
    case RunLogKind::Resumed:
        head += QStringLiteral(" Resumed");
        break;
    case RunLogKind::Stopped:
        head += QStringLiteral(" Stopped");
        break;
    case RunLogKind::GeneratorGone:
        head += QStringLiteral(" Generator disconnected");
        break;
    case RunLogKind::GeneratorBack:
        head += QStringLiteral(" Generator reconnected");
        break;
    case RunLogKind::Loaded:
        break;
    }
    QStringList lines{head};
    if (kind != RunLogKind::Loaded)
        return lines;

    if (!w.notes.isEmpty()) {
        lines.append(QStringLiteral("Notes:"));
        lines.append(w.notes);
    }
    lines.append(QStringLiteral("Programs Selected:"));
    lines.append(w.programs);
    switch (w.options.waveform) {
    case Waveform::Square:
        lines.append(QStringLiteral("Waveform = Square"));
        break;
    case Waveform::Sine:
        lines.append(QStringLiteral("Waveform = Sine"));
        break;
    case Waveform::Triangle:
        lines.append(QStringLiteral("Waveform = Triangle"));
        break;
    case Waveform::None:
        break;
    }
    lines.append(w.options.gate4Hz ? QStringLiteral("Gating ON") : QStringLiteral("Gating OFF"));
    lines.append(w.options.skipDuplicates ? QStringLiteral("Prevent concurrent duplicate frequencies")
                                          : QStringLiteral("Allow concurrent duplicate frequencies"));
    lines.append(w.options.multiplier + u' ' + w.captions.multiplier);
    lines.append(w.applyPattern);
    lines.append(w.captions.repeatFrequency + u' ' + w.options.repeatEachFrequency + QStringLiteral(" X"));
    lines.append(w.captions.repeatSet + u' ' + w.options.repeatEachSet + QStringLiteral(" X"));
    lines.append(w.captions.repeatProgram + u' ' + w.options.repeatProgram + QStringLiteral(" X"));
    lines.append(w.captions.duty + u' ' + w.options.dutyCycle + QStringLiteral(" %"));
    return lines;
}

void WriteRunLog(const QString& folder, RunLogKind kind, const QString& channelNumber,
                 const RunLogWindow& window, const Clock& clock) {
    const QDateTime at = clock.now();
    const QStringList lines =
        RunLogEntry(kind, channelNumber, window, clock.shortDate(at), clock.longTime(at));
    QString error;
    if (AppendTextLines(FindFileNoCase(folder, QStringLiteral("Halvex.log")), lines, &error) !=
        FileError::None)
        qCWarning(lcReporting) << "the run log could not be written:" << error;
}

} // namespace halvex

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "database/FrequencyDatabase.h"

#include <QString>

namespace halvex {

class Dialogs;
class LanguageTable;

// How a load ended. The window needs none of it (the loader has already told the operator whatever
// there was to tell); it is there for the log and for tests.
struct DatabaseLoadResult {
    enum class Outcome {
        Complete,        // both files read to their end (or the custom file absent)
        MainFileMissing, // no main file: nothing loaded, the custom file not read
        InvalidLine,     // a line without exactly seven separating commas stopped the load
        Unreadable,      // a file exists but could not be read; the load stopped there
    };
    Outcome outcome = Outcome::Complete;
    QString fileName;   // the file the load stopped in, as asked for ("frequencies.csv" or "custom.csv")
    int lineNumber = 0; // the refused line's number in its file, from 1 (InvalidLine)
    QString line;       // the refused raw line (InvalidLine)
};

// The two catalogue files as the loader asks for them; matched in the folder without regard to case.
inline QString MainCatalogueName() {
    return QStringLiteral("frequencies.csv");
}
inline QString CustomCatalogueName() {
    return QStringLiteral("custom.csv");
}

// The text of the message for a refused line, and of its log entry: "<file name as asked for>
// MSGBOX3TEXT <line number>: <the line's first 100 characters>", and an ellipsis after them when the line is
// longer.
QString InvalidLineMessage(const QString& askedName, int lineNumber, const QString& line,
                           const LanguageTable& language);

// Replaces `database` by the sets of `folder`'s frequencies.csv and then custom.csv (Windows-1252).
//
// - Lines end at CR LF, so a quoted cell may hold a lone line feed (a spreadsheet's multi-line cell);
//   a file without any CR LF, as a Linux editor writes it, ends its lines at LF.
// - A double quote flips an inside-quotes state that lasts across lines and from the main file into the
//   custom file; a comma outside quotes separates fields. Every line needs exactly seven separators.
// - A line with any other count shows one OK message, title MSGBOX3TITLE, text InvalidLineMessage,
//   and ends the whole load; the rows before it stay. An empty line has no separators and ends the
//   load the same way.
// - Every field loses its double quotes and asterisks; an empty dwell becomes "180"; a line whose
//   frequencies are empty is skipped without a message and takes no row number; trailing commas of the
//   frequencies are removed; the raw line is kept.
// - No main file: mainFileMissing is set, nothing is loaded and the custom file is not read.
//   No custom file: only the main sets, no message.
// - A file that exists but cannot be read: one OK message, title MSGBOX3TITLE, text
//   "<file name as asked for> CatalogueUnreadableText: <the system's reason>"; the load ends there and the
//   rows of the files read before it stay.
//
// At most one message is shown. Callers rebuild the database list right after.
DatabaseLoadResult LoadDatabase(FrequencyDatabase& database, const QString& folder,
                                const LanguageTable& language, Dialogs& dialogs);

} // namespace halvex

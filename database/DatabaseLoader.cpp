// SPDX-License-Identifier: GPL-3.0-or-later
#include "database/DatabaseLoader.h"

#include "database/DatabaseLog.h"
#include "i18n/LanguageTable.h"
#include "support/Dialogs.h"
#include "support/TextFile.h"

namespace halvex {

namespace {

constexpr int SeparatorCount = 7;

// Finds the separating commas of a line. The quote state is the loader's, not the line's: an odd number
// of quotes leaves it inside for the next line. Stops counting past the seventh, since such a line ends
// the load anyway.
int FindSeparators(const char* line, qsizetype length, bool& insideQuotes, Separators& at) {
    int found = 0;
    for (qsizetype i = 0; i < length; ++i) {
        const char c = line[i];
        if (c == '"') {
            insideQuotes = !insideQuotes;
        } else if (c == ',' && !insideQuotes) {
            if (found == SeparatorCount)
                return found + 1;
            at[std::size_t(found++)] = i;
        }
    }
    return found;
}

// Whether the frequencies field holds anything once its quotes and asterisks are gone.
bool HasFrequencies(const char* line, const Separators& at) {
    for (qsizetype i = at[3] + 1; i < at[4]; ++i) {
        if (line[i] != '"' && line[i] != '*')
            return true;
    }
    return false;
}

// A message box lays out every character it is given: a line of megabytes (a file that is no catalogue
// at all) keeps the window busy for many seconds and then shows nothing. The start of the line is
// enough to find it in the file.
constexpr qsizetype ShownLineLength = 100;

enum class FileOutcome { Done, Missing, Stopped };

// Reads one catalogue file into the table. Returns Stopped after telling the operator why.
FileOutcome ReadCatalogue(FrequencyDatabase& database, const QString& folder, const QString& askedName,
                          bool& insideQuotes, const LanguageTable& language, Dialogs& dialogs,
                          DatabaseLoadResult& result) {
    TextFileBytes content = ReadTextBytes(FindFileNoCase(folder, askedName));
    if (content.error == FileError::Missing)
        return FileOutcome::Missing;
    if (content.error != FileError::None) {
        // A file that is there but cannot be read is not a missing one: the operator would otherwise
        // see a short catalogue and not know why. The message names the file and gives the system's own
        // reason, under the database error title.
        qCWarning(lcDatabase) << "cannot read" << askedName << content.errorText;
        result.outcome = DatabaseLoadResult::Outcome::Unreadable;
        result.fileName = askedName;
        dialogs.tell(askedName + u' ' + language.text(u"CatalogueUnreadableText") + QStringLiteral(": ") +
                         content.errorText,
                     language.text(u"MSGBOX3TITLE"));
        return FileOutcome::Stopped;
    }

    // The rows keep the file's own bytes; lines end as every text file of the program ends them.
    const QByteArray& bytes = database.keepFile(std::move(content.bytes));
    const QByteArrayView lineEnd = bytes.contains("\r\n") ? QByteArrayView("\r\n") : QByteArrayView("\n");
    database.reserve(database.count() + int(bytes.size() / 128));
    Separators at{};
    qsizetype start = 0;
    for (int number = 1; start < bytes.size(); ++number) {
        qsizetype end = bytes.indexOf(lineEnd, start);
        if (end < 0)
            end = bytes.size();
        const char* line = bytes.constData() + start;
        const qsizetype length = end - start;
        start = end + lineEnd.size();
        if (FindSeparators(line, length, insideQuotes, at) != SeparatorCount) {
            const QString text = DecodeWindows1252(QByteArray(line, length));
            const QString message = InvalidLineMessage(askedName, number, text, language);
            qCInfo(lcDatabase).noquote() << message;
            result.outcome = DatabaseLoadResult::Outcome::InvalidLine;
            result.fileName = askedName;
            result.lineNumber = number;
            result.line = text;
            dialogs.tell(message, language.text(u"MSGBOX3TITLE"));
            return FileOutcome::Stopped;
        }
        if (HasFrequencies(line, at))
            database.appendRow(line, length, at);
    }
    return FileOutcome::Done;
}

} // namespace

QString InvalidLineMessage(const QString& askedName, int lineNumber, const QString& line,
                           const LanguageTable& language) {
    QString shown = line.left(ShownLineLength);
    if (line.size() > ShownLineLength)
        shown += u'\u2026';
    return askedName + u' ' + language.text(u"MSGBOX3TEXT") + u' ' + QString::number(lineNumber) +
           QStringLiteral(": ") + shown;
}

DatabaseLoadResult LoadDatabase(FrequencyDatabase& database, const QString& folder,
                                const LanguageTable& language, Dialogs& dialogs) {
    database.clear();
    DatabaseLoadResult result;
    bool insideQuotes = false; // once for the whole load: it carries from the main file into the custom one

    switch (ReadCatalogue(database, folder, MainCatalogueName(), insideQuotes, language, dialogs, result)) {
    case FileOutcome::Missing:
        database.mainFileMissing = true;
        result.outcome = DatabaseLoadResult::Outcome::MainFileMissing;
        result.fileName = MainCatalogueName();
        qCInfo(lcDatabase) << "no" << MainCatalogueName() << "in" << folder;
        return result;
    case FileOutcome::Stopped:
        return result;
    case FileOutcome::Done:
        break;
    }
    ReadCatalogue(database, folder, CustomCatalogueName(), insideQuotes, language, dialogs, result);
    qCDebug(lcDatabase) << "loaded" << database.count() << "sets from" << folder;
    return result;
}

} // namespace halvex

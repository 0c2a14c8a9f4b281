// SPDX-License-Identifier: GPL-3.0-or-later
#include "database/DatabaseLoader.h"

#include "database/DatabaseLog.h"
#include "i18n/LanguageTable.h"
#include "support/Dialogs.h"
#include "support/TextFile.h"

#include <array>

namespace halvex {

namespace {

constexpr int Separators = 7;

// Finds the separating commas of a line. The quote state is the loader's, not the line's: an odd number
// of quotes leaves it inside for the next line. Stops counting past the seventh, since such a line ends
// the load anyway.
int FindSeparators(QStringView line, bool& insideQuotes, std::array<qsizetype, Separators + 1>& at) {
    int found = 0;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c == u'"') {
            insideQuotes = !insideQuotes;
        } else if (c == u',' && !insideQuotes) {
            at[std::size_t(found++)] = i;
            if (found > Separators)
                return found;
        }
    }
    return found;
}

FrequencySet CutFields(const QString& line, const std::array<qsizetype, Separators + 1>& at) {
    std::array<QString, Separators + 1> fields;
    qsizetype start = 0;
    for (int f = 0; f <= Separators; ++f) {
        const qsizetype end = f < Separators ? at[std::size_t(f)] : line.size();
        fields[std::size_t(f)] = CleanField(QStringView(line).sliced(start, end - start));
        start = end + 1;
    }
    FrequencySet set;
    set.name = std::move(fields[0]);
    set.category = std::move(fields[1]);
    set.number = std::move(fields[2]);
    set.description = std::move(fields[3]);
    set.frequencies = std::move(fields[4]);
    set.note = std::move(fields[5]);
    set.spare = std::move(fields[6]);
    set.dwell = std::move(fields[7]);
    set.line = line;
    return set;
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
    const TextFileContent content = ReadTextLines(FindFileNoCase(folder, askedName));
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

    database.reserve(database.count() + int(content.lines.size()));
    std::array<qsizetype, Separators + 1> at{};
    for (qsizetype number = 1; number <= content.lines.size(); ++number) {
        const QString& line = content.lines[number - 1];
        if (FindSeparators(line, insideQuotes, at) != Separators) {
            const QString message = InvalidLineMessage(askedName, int(number), line, language);
            qCInfo(lcDatabase).noquote() << message;
            result.outcome = DatabaseLoadResult::Outcome::InvalidLine;
            result.fileName = askedName;
            result.lineNumber = int(number);
            result.line = line;
            dialogs.tell(message, language.text(u"MSGBOX3TITLE"));
            return FileOutcome::Stopped;
        }
        FrequencySet set = CutFields(line, at);
        if (set.dwell.isEmpty())
            set.dwell = QStringLiteral("180");
        if (set.frequencies.isEmpty())
            continue;
        while (set.frequencies.endsWith(u','))
            set.frequencies.chop(1);
        database.append(std::move(set));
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

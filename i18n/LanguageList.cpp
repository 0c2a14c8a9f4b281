// SPDX-License-Identifier: GPL-3.0-or-later
#include "i18n/LanguageList.h"

#include "i18n/LanguageLog.h"
#include "support/TextFile.h"

#include <array>

namespace halvex {

namespace {

// Ties each language option to its label, caption, text file and Qt codes, and finds and reads the
// files of the Languages folder. Lookups by option scan this one table, while the names of the
// list file belong to the rows by position alone, so the rows must stay in the order of that
// file's lines. The array's size is fixed: with a row too few it would still compile, and its last
// row would hold null pointers.
constexpr std::array<LanguageRow, LanguageRowCount> kRows = {{
    {4, "Label6", "English", "English.txt", ""},
    {5, "Label37", "Français", "French.txt", "fr"},
    {6, "Label38", "Español", "Spanish.txt", "es"},
    {7, "Label43", "Dansk", "Danish.txt", "da"},
    {8, "Label45", "Bahasa", "Bahasa.txt", "id"},
    {9, "Label46", "Nederlands", "Nederlands.txt", "nl"},
    {10, "Label48", "Deutsch", "Deutsch.txt", "de"},
    {11, "Label51", "Italiano", "Italiano.txt", "it"},
    {12, "Label53", "Irish", "Irish.txt", "ga"},
    {13, "Label54", "Latin", "Latin.txt", "la"},
    {14, "Label55", "Basa Jawa", "Javanese.txt", "jv"},
    {15, "Label56", "Norsk", "Norwegian.txt", "nb nn"},
    {16, "Label57", "Gymraeg", "Welsh.txt", "cy"},
    {17, "Label58", "Pilipino", "Filipino.txt", "fil tl"},
}};

const QString kListFileName = QStringLiteral("List.txt");

} // namespace

std::span<const LanguageRow> LanguageRows() {
    return kRows;
}

std::optional<LanguageFileChoice> LanguageFileFor(int option) {
    // Option18 has no row, so it has to be answered before the search. front() gives the English
    // file only as long as English stays the first row.
    if (option == UnsupportedLanguageOption)
        return LanguageFileChoice{QString::fromLatin1(kRows.front().fileName), true};
    for (const LanguageRow& row : kRows) {
        if (row.option == option)
            return LanguageFileChoice{QString::fromLatin1(row.fileName), false};
    }
    return std::nullopt;
}

// The codes come back in the order the row names them, the preferred one first: option 15 holds
// "nb nn" and gives nb, then nn. Option18 matches no row and ends at the empty list below.
QStringList QtLanguagesFor(int option) {
    for (const LanguageRow& row : kRows) {
        if (row.option == option)
            return QString::fromLatin1(row.qtLanguages).split(u' ', Qt::SkipEmptyParts);
    }
    return {};
}

QString LanguagesFolder(const QString& workingDirectory) {
    return FindFileNoCase(workingDirectory, QStringLiteral("Languages"));
}

QString LanguageFilePath(const QString& workingDirectory, const QString& fileName) {
    return FindFileNoCase(LanguagesFolder(workingDirectory), fileName);
}

QStringList ParseLanguageList(const QStringList& lines) {
    QStringList names = lines.mid(0, LanguageRowCount);
    // front() must not be called on an empty list. "# English" becomes "English"; a first line of
    // two characters or fewer becomes an empty name, but keeps its place so that the later names
    // stay on their rows.
    if (!names.isEmpty())
        names.front() = names.front().mid(2);
    return names;
}

std::optional<QStringList> ReadLanguageList(const QString& workingDirectory) {
    const QString path = LanguageFilePath(workingDirectory, kListFileName);
    const TextFileContent content = ReadTextLines(path);
    switch (content.error) {
    case FileError::None:
        return ParseLanguageList(content.lines);
    case FileError::Missing:
        qCDebug(lcI18n) << "no language list" << path;
        return std::nullopt;
    // Every error but a missing file ends here. The empty list returned is still a value, so a
    // caller can tell an unreadable list file from one that does not exist.
    default:
        qCWarning(lcI18n) << "language list" << path << "not readable:" << content.errorText;
        return QStringList();
    }
}

} // namespace halvex

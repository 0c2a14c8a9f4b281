// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <span>

namespace halvex {

// The language panel (Frame7) offers fourteen languages, one row each: an option button, a label that
// shows the language's display name, and the language file that holds its texts. A fifteenth option,
// Option18, is never shown; only a configuration record can select it, and it falls back to English.
//
// The display names come from the list file Languages/List.txt (Windows-1252, CR LF), one a line in the
// order of the rows:
//
//     # English
//     Français
//     Español
//     ...
//
// The first two characters of the first line are not part of the name and are never shown; lines after
// the fourteenth are ignored, and a shorter file renames only the rows it has.
struct LanguageRow {
    int option;                 // the option button, Option<option>
    const char* label;          // objectName of the label beside it
    const char* builtInCaption; // the label's caption until a list file is read (UTF-8)
    const char* fileName;       // inside the Languages folder
    // The language's codes for Qt's own translations (qtbase_<code>.qm), tried in turn; empty for
    // English, which is Qt's own.
    const char* qtLanguages;
};

inline constexpr int EnglishOption = 4;
inline constexpr int UnsupportedLanguageOption = 18;
inline constexpr int LanguageRowCount = 14;

// The fourteen rows, top to bottom (Option4 to Option17).
std::span<const LanguageRow> LanguageRows();

// The language file to read for a selected option button. The hidden Option18 reads the English file
// and is marked unsupported: the loader then tells the operator and selects Option4. An option that is
// not a language option has no file.
struct LanguageFileChoice {
    QString fileName;
    bool unsupported = false;
};
std::optional<LanguageFileChoice> LanguageFileFor(int option);

// The codes of Qt's own translations for a selected option button, to be tried in turn. None for English,
// for the hidden Option18 (which reads English) and for an option that is not a language option.
QStringList QtLanguagesFor(int option);

// The folder Languages in the working directory, found without regard to letter case (the path at
// which it would stand when there is none).
QString LanguagesFolder(const QString& workingDirectory);

// The path of a file in the Languages folder, found without regard to letter case. The names are the
// program's own (List.txt and the file names of the rows), never a text read from a file.
QString LanguageFilePath(const QString& workingDirectory, const QString& fileName);

// The display names of a list file's lines, one for each of the first rows: the first line loses its
// first two characters, the others stand as they are; at most fourteen.
QStringList ParseLanguageList(const QStringList& lines);

// Reads Languages/List.txt of the working directory. Nothing when the file does not exist; a file that
// exists but cannot be read gives no names.
std::optional<QStringList> ReadLanguageList(const QString& workingDirectory);

} // namespace halvex

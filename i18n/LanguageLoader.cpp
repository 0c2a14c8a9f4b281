// SPDX-License-Identifier: GPL-3.0-or-later
#include "i18n/LanguageLoader.h"

#include "i18n/LanguageList.h"
#include "i18n/LanguageLog.h"
#include "i18n/LanguageTable.h"
#include "support/Dialogs.h"
#include "support/TextFile.h"

namespace halvex {

// Carries one language choice from the files into the table and into a result for the window. The
// list file comes first, then the language file, and each early return hands back what has been
// gathered so far: a missing language file still leaves the new panel captions in the result. The
// table is written only once the whole file has been read without error. The caption functions at
// the end read the table, so they give the new words only after a load.
LanguageLoad LoadLanguage(const QString& workingDirectory, int selectedOption, LanguageTable& table,
                          Dialogs& dialogs) {
    LanguageLoad load;
    const std::optional<QStringList> names = ReadLanguageList(workingDirectory);
    if (!names)
        return load;
    load.listFound = true;

    const auto rows = LanguageRows();
    // ParseLanguageList() caps the names at the number of rows, so k stays in range.
    for (qsizetype k = 0; k < names->size(); ++k)
        load.panelCaptions.append({QString::fromLatin1(rows[std::size_t(k)].label), names->at(k)});

    const std::optional<LanguageFileChoice> choice = LanguageFileFor(selectedOption);
    if (!choice) {
        qCWarning(lcI18n) << "option" << selectedOption << "is no language option";
        return load;
    }
    if (choice->unsupported) {
        // Shown before the English file is read, so the message uses the language still in the
        // table. Option4 is requested even if that file then proves missing.
        dialogs.tell(table.text(u"UnsupportedLanguageText"), table.text(u"UnsupportedLanguageTitle"));
        load.selectOption = EnglishOption;
    }

    const QString path = LanguageFilePath(workingDirectory, choice->fileName);
    const TextFileContent content = ReadTextLines(path);
    if (content.error == FileError::Missing) {
        qCDebug(lcI18n) << "no language file" << path;
        return load;
    }
    if (content.error != FileError::None) {
        // A half-read file would mix two languages; keep the one in place whole.
        qCWarning(lcI18n) << "language file" << path << "not readable:" << content.errorText;
        return load;
    }

    LanguageTexts texts = ParseLanguageFile(content.lines);
    ApplyTableTexts(texts, table);
    // Moved out of texts, so the log line below counts the control texts in load.
    load.controlTexts = std::move(texts.controlTexts);
    load.fileLoaded = true;
    qCDebug(lcI18n) << "language" << path << "loaded:" << texts.tableTexts.size() << "table texts,"
                    << load.controlTexts.size() << "control texts";
    return load;
}

QString DatabaseCountCaption(const LanguageTable& table, qsizetype databaseEntries) {
    return table.text(u"MSG6") + QStringLiteral(": ") + QString::number(databaseEntries);
}

QString GeneratorCountCaption(const LanguageTable& table, qsizetype generatorsFound) {
    return table.text(u"MSG11") + QStringLiteral(" : ") + QString::number(generatorsFound);
}

} // namespace halvex

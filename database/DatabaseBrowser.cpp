// SPDX-License-Identifier: GPL-3.0-or-later
#include "database/DatabaseBrowser.h"

#include "database/ProgramAssembly.h"
#include "i18n/LanguageTable.h"
#include "support/Numbers.h"

#include <cmath>

namespace halvex {

namespace {

// Turns the loaded catalogue into the lines the list shows and leads a clicked line back to its
// row. RebuildList narrows the table to the row numbers that pass the ticked boxes and the search,
// and keeps those numbers instead of texts. ListLineOf later asks the database for a line by its
// number, and the database comes back to ListLine for the column layout. ClickedDescription goes
// from line to row to description. The numbers only fit the table they were taken from, so a load
// calls for a new list.
void FillTo(QString& text, qsizetype width) {
    if (text.size() < width)
        text.append(QString(width - text.size(), u' '));
}

// Whole minutes, written as NumberText writes them; the common case without the general conversion,
// since every row of the catalogue needs it at every load.
QString WholeNumberText(double value) {
    // The cast cuts off any fraction, so callers pass whole values. Not-a-number fails this
    // comparison and infinity exceeds the limit, so neither reaches the cast.
    if (std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    return NumberText(value);
}

} // namespace

QString ListLine(const FrequencySet& set) {
    QString line;
    line.reserve(41 + set.frequencies.size());
    line.append(QStringView(set.name).left(26));
    FillTo(line, 27);
    line.append(set.category);
    FillTo(line, 33);
    // Rounding down comes before the formatting: 200 seconds are 3.33 minutes and show as 3, and
    // 59 seconds show as 0.
    line.append(WholeNumberText(std::floor(DefaultDwellSeconds(set) / 60.0)));
    FillTo(line, 41);
    line.append(set.frequencies);
    return line;
}

QString DatabaseCountText(const FrequencyDatabase& database, const LanguageTable& language) {
    return language.text(u"MSG6") + QStringLiteral(": ") + QString::number(database.count());
}

BrowserList RebuildList(const FrequencyDatabase& database, const CategoryBoxes& boxes, const QString& Text1,
                        const LanguageTable& language) {
    BrowserList list;
    list.countText = DatabaseCountText(database, language);
    if (database.mainFileMissing) {
        list.mainFileMissing = true;
        return list;
    }

    std::array<bool, 10> shown{};
    bool anyShown = false;
    for (int i = 0; i < 10; ++i) {
        shown[std::size_t(i)] = boxes.ticked(i);
        anyShown = anyShown || shown[std::size_t(i)];
    }
    // The count text is already set, so the label stays right although the list is empty.
    if (!anyShown)
        return list;

    const auto passes = [&](int n) {
        const int box = database.categoryBox(n);
        // A row without a box has -1, which must be ruled out before it is used as an index.
        return box >= 0 && shown[std::size_t(box)];
    };
    // A null pointer means an empty search text, while an empty vector means that nothing matched,
    // so the pointer is tested and not the size. The vector belongs to the database and lasts
    // until the next search, hence the copying.
    const std::vector<int>* found = database.rowsContaining(UpperText(Text1));
    if (found) {
        list.viewRows.reserve(qsizetype(found->size()));
        for (const int n : *found) {
            if (passes(n))
                list.viewRows.append(n);
        }
    } else {
        list.viewRows.reserve(database.count());
        for (int n = 1; n <= database.count(); ++n) {
            if (passes(n))
                list.viewRows.append(n);
        }
    }
    return list;
}

QStringList BrowserList::lines(const FrequencyDatabase& database) const {
    QStringList all;
    for (int line = 0; line < lineCount(); ++line)
        all.append(ListLineOf(database, *this, line));
    return all;
}

QString ListLineOf(const FrequencyDatabase& database, const BrowserList& list, int line) {
    if (list.mainFileMissing)
        return line == 0 ? MainFileMissingLine() : QString();
    if (line < 0 || line >= list.viewRows.size())
        return {};
    return database.listLine(list.viewRows[line]);
}

QString DescriptionText(const FrequencySet& set) {
    return set.description + u'\n' + set.note;
}

std::optional<int> RowOfLine(const BrowserList& list, int line) {
    if (line < 0 || line >= list.viewRows.size())
        return std::nullopt;
    return list.viewRows[line];
}

std::optional<QString> ClickedDescription(const FrequencyDatabase& database, const BrowserList& list,
                                          int line) {
    const std::optional<int> row = RowOfLine(list, line);
    if (!row)
        return std::nullopt;
    const std::optional<FrequencySet> set = database.row(*row);
    if (!set)
        return std::nullopt;
    return DescriptionText(*set);
}

} // namespace halvex

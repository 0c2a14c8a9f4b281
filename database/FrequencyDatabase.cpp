// SPDX-License-Identifier: GPL-3.0-or-later
#include "database/FrequencyDatabase.h"

#include "database/CategoryBoxes.h"
#include "database/DatabaseBrowser.h"

namespace halvex {

// Keeps the loaded sets together with the values the browser needs of each, worked out once on
// append, and strips quotes and asterisks from fields.
void FrequencyDatabase::clear() {
    rows_.clear();
    mainFileMissing = false;
}

void FrequencyDatabase::append(FrequencySet set) {
    Row row;
    row.upperLine = UpperText(set.line);
    row.listLine = ListLine(set);
    row.box = CategoryBoxOf(set.category);
    // Moved last, because the three values above are read from `set`.
    row.set = std::move(set);
    rows_.append(std::move(row));
}

QString CleanField(QStringView field) {
    // The result is never longer than the field, so one buffer is enough; truncate drops the
    // unwritten tail.
    QString out(field.size(), Qt::Uninitialized);
    QChar* end = out.data();
    for (const QChar c : field) {
        if (c != u'"' && c != u'*')
            *end++ = c;
    }
    out.truncate(end - out.constData());
    return out;
}

} // namespace halvex

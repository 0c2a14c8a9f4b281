#include "database/FrequencyDatabase.h"

#include "database/CategoryBoxes.h"
#include "database/DatabaseBrowser.h"

namespace halvex {

void FrequencyDatabase::clear() {
    rows_.clear();
    mainFileMissing = false;
}

void FrequencyDatabase::append(FrequencySet set) {
    Row row;
    row.upperLine = set.line.toUpper();
    row.listLine = ListLine(set);
    row.box = CategoryBoxOf(set.category);
    row.set = std::move(set);
    rows_.append(std::move(row));
}

QString CleanField(QStringView field) {
    QString out;
    out.reserve(field.size());
    for (const QChar c : field) {
        if (c != u'"' && c != u'*')
            out.append(c);
    }
    return out;
}

} // namespace halvex

// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/BrowserListModel.h"

#include "database/FrequencyDatabase.h"

namespace halvex {

// Serves a list's lines on demand: setList swaps in the row numbers and records the longest line's
// length, while data() makes a line's text only when the display role is asked for.
void BrowserListModel::setList(const FrequencyDatabase& database, BrowserList list) {
    beginResetModel();
    database_ = &database;
    list_ = std::move(list);
    // The missing-file line is counted apart from viewRows, so its length is the starting value
    // for the maximum.
    longest_ = list_.mainFileMissing ? int(MainFileMissingLine().size()) : 0;
    for (const int n : std::as_const(list_.viewRows))
        longest_ = std::max(longest_, database.listLineLength(n));
    endResetModel();
}

int BrowserListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() || !database_ ? 0 : list_.lineCount();
}

QVariant BrowserListModel::data(const QModelIndex& index, int role) const {
    if (!database_ || !index.isValid() || index.row() >= list_.lineCount())
        return {};
    if (role == Qt::SizeHintRole && lineSize_.isValid())
        return lineSize_;
    if (role != Qt::DisplayRole)
        return {};
    return ListLineOf(*database_, list_, index.row());
}

} // namespace halvex

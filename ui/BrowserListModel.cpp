// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/BrowserListModel.h"

namespace halvex {

// Holds the list's lines and serves them as display text. setLines swaps them all inside a model
// reset, so views drop their old indexes and read afresh.
void BrowserListModel::setLines(QStringList lines) {
    beginResetModel();
    lines_ = std::move(lines);
    endResetModel();
}

int BrowserListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(lines_.size());
}

QVariant BrowserListModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= lines_.size())
        return {};
    return lines_[index.row()];
}

} // namespace halvex

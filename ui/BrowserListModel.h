// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractListModel>
#include <QStringList>

namespace halvex {

// The lines of the database list as a model: List1 is a view over it. A rebuild hands over all lines at
// once and the view lays them out again in one pass; no item object exists per line.
class BrowserListModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    void setLines(QStringList lines);
    const QStringList& lines() const { return lines_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    QStringList lines_;
};

} // namespace halvex

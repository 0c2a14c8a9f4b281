// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "database/DatabaseBrowser.h"

#include <QAbstractListModel>
#include <QSize>

namespace halvex {

class FrequencyDatabase;

// The lines of the database list as a model: List1 is a view over it. A rebuild hands over the row
// numbers at once; a line is made from its row only when the view asks for it, which it does for the
// lines it paints, so a list of a million rows makes a few dozen texts.
class BrowserListModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    // Shows `list` made from `database`, which must outlive the model or the next setList().
    void setList(const FrequencyDatabase& database, BrowserList list);
    const BrowserList& list() const { return list_; }
    // The size every line is laid out with: the view asks once, not once a line (its items are of one
    // size), and the width is that of the longest line, so the horizontal scroll reaches its end.
    void setLineSize(QSize size) { lineSize_ = size; }
    // The length in characters of the longest line.
    int longestLine() const { return longest_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    const FrequencyDatabase* database_ = nullptr;
    BrowserList list_;
    QSize lineSize_;
    int longest_ = 0;
};

} // namespace halvex

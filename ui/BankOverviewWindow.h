// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "operations/BankOverview.h"

#include <QAbstractTableModel>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <vector>

class QLabel;
class QLineEdit;
class QSortFilterProxyModel;
class QTableView;

namespace halvex {

class ApplyTable;
class ChannelEngine;
class ProgramGraphView;
class LanguageTable;

// The frequency cell of a row: the frequency, the gate's words around it for a gated channel, or that
// the generator is not connected.
QString OverviewFrequencyText(const LanguageTable& texts, const OverviewRow& row);

// One column of the bank overview: its title's language key, where its cells stand, the text the
// operator reads in a cell and the value the column sorts by. A new column is one more entry in the
// table of OverviewColumns() and its title's key in the language files.
struct OverviewColumn {
    const char16_t* key;
    Qt::Alignment alignment;
    QString (*text)(const LanguageTable& texts, const OverviewRow& row, const QDateTime& now);
    QVariant (*sortValue)(const LanguageTable& texts, const OverviewRow& row);
    bool statusColour = false; // the cell is painted in the channel button's status colour
};
// The columns, left to right.
const std::vector<OverviewColumn>& OverviewColumns();

// The bank overview's table: one row per channel with a generator. Each cell's display text is what the
// operator reads; its sort value (Qt::UserRole) is the number or text the column sorts by.
class BankOverviewModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The columns other code names (the filter, the first sort, the frequency's width), found in the
    // table by their title's key.
    static int columnOf(const char16_t* key);
    static inline const int ChannelColumn = columnOf(u"OverviewChannelText");
    static inline const int ClientColumn = columnOf(u"OverviewClientText");
    static inline const int StepColumn = columnOf(u"OverviewStepText");
    static inline const int FrequencyColumn = columnOf(u"OverviewFrequencyText");
    static inline const int ColumnCount = int(OverviewColumns().size());

    BankOverviewModel(const LanguageTable& texts, QObject* parent = nullptr);

    // The rows as they are now; `now` is the clock time the end times are counted from.
    void setRows(std::vector<OverviewRow> rows, const QDateTime& now);
    const std::vector<OverviewRow>& rows() const { return rows_; }
    // The column titles and the words in the cells follow the language.
    void retranslate();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const LanguageTable& texts_;
    std::vector<OverviewRow> rows_;
    QDateTime now_;
};

// "Bank overview" (F2 anywhere in the program): every channel with a generator at a glance, sortable by
// every column, filtered by client name, refreshed four times a second while it is shown (never from
// the tick). A double-click or Return on a row opens that channel as its channel button does; Esc
// closes the window.
class BankOverviewWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int RefreshMs = 250;

    BankOverviewWindow(
        const ChannelEngine& engine, const LanguageTable& texts,
        std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); },
        QWidget* parent = nullptr);

    // Reads the channels again; the refresh timer calls it while the window is shown.
    void Refresh();
    void setLanguage();

    QTableView* table() const { return table_; }
    // The picture of the selected row's program; with no row selected, of the channel whose control box
    // is open.
    ProgramGraphView* graph() const { return graph_; }
    QLineEdit* filterField() const { return filter_; }
    BankOverviewModel* model() const { return model_; }

signals:
    // The operator chose the row of this channel (index).
    void channelChosen(int channel);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void FollowChannel();
    void FitColumns();

    const ChannelEngine& engine_;
    BankOverview overview_;
    const LanguageTable& texts_;
    std::function<QDateTime()> now_;
    BankOverviewModel* model_ = nullptr;
    QSortFilterProxyModel* proxy_ = nullptr;
    QTableView* table_ = nullptr;
    ProgramGraphView* graph_ = nullptr;
    QLabel* filterLabel_ = nullptr;
    QLineEdit* filter_ = nullptr;
    QTimer refresh_;
};

} // namespace halvex

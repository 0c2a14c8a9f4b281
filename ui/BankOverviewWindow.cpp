// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/BankOverviewWindow.h"

#include "database/ApplyTable.h"
#include "engine/ChannelEngine.h"
#include "generator/GeneratorModel.h"
#include "i18n/LanguageTable.h"
#include "support/Numbers.h"
#include "ui/Accessibility.h"
#include "ui/ProgramGraphView.h"

#include <QBrush>
#include <QColor>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace halvex {

// Shows the channels in a sortable, filterable table that a timer refreshes, with a graph that
// follows the current row. Each refresh hands new rows and one clock time to the model, then
// points the graph at the current row's channel, or at the open channel if there is none. Cell
// text, sort value, alignment and header key all come from one static table of columns, so the
// model itself has no code for a particular column. The view works in the proxy's row order, so an
// index from it must pass through mapToSource before it is used on the model's rows.
QString OverviewFrequencyText(const LanguageTable& texts, const OverviewRow& row) {
    // The connection is tested before the gate, so a row that is both gated and unconnected reads
    // as not connected. FitColumns counts on this order: it clears connected while gated is still
    // set and expects the not-connected words.
    if (!row.connected)
        return texts.text(u"OverviewNotConnectedText");
    if (row.gated)
        return texts.text(u"OverviewGatedText").replace(QStringLiteral("%1"), NumberText(row.hertz));
    return NumberText(row.hertz);
}

namespace {

constexpr Qt::Alignment Left = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment Right = Qt::AlignRight | Qt::AlignVCenter;

// A program that repeats never ends: it sorts after every program that does, a stopped one before them
// all.
QVariant SecondsLeftSortValue(const LanguageTable&, const OverviewRow& r) {
    if (r.repeats && r.status != Stopped)
        return std::numeric_limits<double>::max();
    // A row without a remaining time counts as -1, below a program with 0 seconds left. Ascending
    // order is therefore none, 0, 90, and then the running programs that repeat.
    return r.secondsLeft.value_or(-1.0);
}

} // namespace

// The model's column constants are set during static initialization by calling this function. A
// static inside the function is built on the first call, so the table is ready whichever constant
// asks first.
const std::vector<OverviewColumn>& OverviewColumns() {
    using T = const LanguageTable&;
    using R = const OverviewRow&;
    using N = const QDateTime&;
    // The lambdas capture nothing, which lets them convert to the plain function pointers of
    // OverviewColumn. Whatever a cell needs must come in through the texts, the row or the time.
    static const std::vector<OverviewColumn> columns = {
        {u"OverviewChannelText", Right, [](T, R r, N) { return QString::number(r.channel + 1); },
         [](T, R r) { return QVariant(r.channel + 1); }},
        {u"OverviewClientText", Left, [](T, R r, N) { return r.clients; },
         [](T, R r) { return QVariant(r.clients.toLower()); }},
        {u"OverviewStatusText", Left, [](T t, R r, N) { return ChannelStateText(t, r.status); },
         [](T, R r) { return QVariant(int(r.status)); }, true},
        {u"OverviewStepText", Right,
         [](T, R r, N) { return QStringLiteral("%1 / %2").arg(r.step).arg(r.steps); },
         [](T, R r) { return QVariant(r.step); }},
        // A generator that is not connected receives nothing: below every frequency.
        {u"OverviewFrequencyText", Right, [](T t, R r, N) { return OverviewFrequencyText(t, r); },
         [](T, R r) { return QVariant(r.connected ? r.hertz : -1.0); }},
        {u"OverviewLeftText", Right,
         [](T, R r, N) { return r.secondsLeft ? OverviewDurationText(*r.secondsLeft) : QString(); },
         SecondsLeftSortValue},
        {u"OverviewEndsText", Right, [](T t, R r, N now) { return OverviewEndText(t, r, now); },
         SecondsLeftSortValue},
        {u"OverviewApplyText", Left, [](T t, R r, N) { return ApplyPatternName(t, r.applyPattern); },
         [](T t, R r) { return QVariant(ApplyPatternName(t, r.applyPattern)); }},
    };
    return columns;
}

int BankOverviewModel::columnOf(const char16_t* key) {
    const std::vector<OverviewColumn>& columns = OverviewColumns();
    // Keys are compared by content, since equal literals need not share an address. A key that is
    // not in the table gives -1, so a key renamed there must be renamed in the header's constants
    // too.
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (QStringView(columns[i].key) == QStringView(key))
            return int(i);
    return -1;
}

BankOverviewModel::BankOverviewModel(const LanguageTable& texts, QObject* parent)
    : QAbstractTableModel(parent), texts_(texts) {}

void BankOverviewModel::setRows(std::vector<OverviewRow> rows, const QDateTime& now) {
    // The time is stored before any signal goes out, because views answer the signals by calling
    // data(), which counts the end times from it.
    now_ = now;
    // Rows for channels 0, 2, 5 followed by 0, 2, 5 are updated in place; 0, 2, 6 or just 0, 2
    // cause a reset. The size test comes first and also keeps rows_[i] within range.
    bool sameChannels = rows.size() == rows_.size();
    for (std::size_t i = 0; sameChannels && i < rows.size(); ++i)
        sameChannels = rows[i].channel == rows_[i].channel;
    if (!sameChannels) {
        beginResetModel();
        rows_ = std::move(rows);
        endResetModel();
        return;
    }
    // The same channels: the cells change in place, so the selection and the sort order stay.
    rows_ = std::move(rows);
    // Two empty lists count as the same channels, and there is then no last row to build an index
    // from.
    if (!rows_.empty())
        emit dataChanged(index(0, 0), index(int(rows_.size()) - 1, ColumnCount - 1));
}

void BankOverviewModel::retranslate() {
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
    // No text is cached, so announcing a change is enough to have the cells read again. The apply
    // pattern also sorts by its translated name, so its order can change with the language.
    if (!rows_.empty())
        emit dataChanged(index(0, 0), index(int(rows_.size()) - 1, ColumnCount - 1));
}

int BankOverviewModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(rows_.size());
}

int BankOverviewModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant BankOverviewModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(rows_.size()) || index.column() >= ColumnCount)
        return {};
    const OverviewRow& r = rows_[std::size_t(index.row())];
    const OverviewColumn& column = OverviewColumns()[std::size_t(index.column())];
    switch (role) {
    case Qt::BackgroundRole:
        return column.statusColour ? QVariant(QBrush(QColor(r.colour.red, r.colour.green, r.colour.blue)))
                                   : QVariant();
    case Qt::ForegroundRole:
        // The status colour does not follow the palette, so the text on it is fixed too; a light
        // theme text could be unreadable there.
        return column.statusColour ? QVariant(QBrush(Qt::black)) : QVariant();
    case Qt::TextAlignmentRole:
        return QVariant(column.alignment);
    case Qt::UserRole:
        return column.sortValue(texts_, r);
    case Qt::DisplayRole:
        return column.text(texts_, r, now_);
    default:
        return {};
    }
}

QVariant BankOverviewModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    return texts_.text(OverviewColumns()[std::size_t(section)].key);
}

BankOverviewWindow::BankOverviewWindow(const ChannelEngine& engine, const LanguageTable& texts,
                                       std::function<QDateTime()> now, QWidget* parent)
    : QWidget(parent, Qt::Window), engine_(engine), overview_(engine), texts_(texts), now_(std::move(now)) {
    InstallAccessibility();
    setObjectName(QStringLiteral("BankOverview"));
    model_ = new BankOverviewModel(texts_, this);
    proxy_ = new QSortFilterProxyModel(this);
    proxy_->setSourceModel(model_);
    // Sorting uses the model's sort values, not the display text, so channel 10 comes after
    // channel 9 and not after channel 1.
    proxy_->setSortRole(Qt::UserRole);
    proxy_->setFilterKeyColumn(BankOverviewModel::ClientColumn);
    proxy_->setFilterCaseSensitivity(Qt::CaseInsensitive);
    // Rows move to their new place by themselves when a refresh changes the value they are sorted
    // by.
    proxy_->setDynamicSortFilter(true);

    filterLabel_ = new QLabel(this);
    filter_ = new QLineEdit(this);
    filter_->setObjectName(QStringLiteral("OverviewFilter"));
    filter_->setClearButtonEnabled(true);
    filterLabel_->setBuddy(filter_);
    // The typed text is matched literally, so characters such as a dot or an asterisk do not act
    // as a pattern.
    connect(filter_, &QLineEdit::textChanged, proxy_, &QSortFilterProxyModel::setFilterFixedString);

    table_ = new QTableView(this);
    table_->setObjectName(QStringLiteral("OverviewTable"));
    table_->setModel(proxy_);
    table_->setSortingEnabled(true);
    table_->sortByColumn(BankOverviewModel::ChannelColumn, Qt::AscendingOrder);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setStretchLastSection(true);
    // Tab leaves the table for the next control instead of walking through its cells.
    table_->setTabKeyNavigation(false);
    // A double-click and Return both activate a row.
    connect(table_, &QTableView::activated, this, [this](const QModelIndex& index) {
        // The index is in sorted and filtered order: view row 0 can be the model's last row.
        // Reading the model's rows with it unmapped would open the wrong channel.
        const QModelIndex source = proxy_->mapToSource(index);
        if (source.isValid() && source.row() < int(model_->rows().size()))
            emit channelChosen(model_->rows()[std::size_t(source.row())].channel);
    });

    graph_ = new ProgramGraphView(engine_, texts_, this);
    // This must come after setModel(), which gives the table a new selection model; a connection
    // made earlier would stay with the old one.
    connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { FollowChannel(); });

    auto* top = new QHBoxLayout;
    top->addWidget(filterLabel_);
    top->addWidget(filter_, 1);
    auto* split = new QSplitter(Qt::Vertical, this);
    split->addWidget(table_);
    split->addWidget(graph_);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(split, 1);
    resize(820, 560);

    auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(close, &QShortcut::activated, this, &QWidget::close);

    refresh_.setInterval(RefreshMs);
    connect(&refresh_, &QTimer::timeout, this, &BankOverviewWindow::Refresh);
    setLanguage();
}

void BankOverviewWindow::Refresh() {
    model_->setRows(overview_.Rows(), now_());
    // A model reset clears the current row without emitting currentRowChanged, and the open
    // channel can change with no row selected, so the graph is updated here as well.
    FollowChannel();
}

void BankOverviewWindow::FollowChannel() {
    const QModelIndex current = proxy_->mapToSource(table_->currentIndex());
    if (current.isValid() && current.row() < int(model_->rows().size()))
        graph_->setChannel(model_->rows()[std::size_t(current.row())].channel);
    else
        graph_->setChannel(engine_.values.openChannel);
}

void BankOverviewWindow::setLanguage() {
    setWindowTitle(texts_.text(u"OverviewTitle"));
    filterLabel_->setText(texts_.text(u"OverviewFilterText"));
    filter_->setAccessibleName(texts_.text(u"OverviewFilterText"));
    table_->setAccessibleName(texts_.text(u"OverviewTitle"));
    model_->retranslate();
    graph_->retranslate();
    // Widths depend on the translated words, so they are measured after the titles and cells have
    // changed.
    FitColumns();
}

void BankOverviewWindow::FitColumns() {
    table_->resizeColumnsToContents();
    // A frequency cell can turn into the gate's or the pulled generator's words at any refresh: its
    // column is wide enough for them from the start.
    QStyleOptionViewItem option;
    option.initFrom(table_);
    const int margin = table_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, &option, table_) + 1;
    const QFontMetrics metrics(table_->font());
    OverviewRow widest;
    // The highest ceiling among the generator models stands in for the longest number: with
    // ceilings of 5000000 and 25000000, the second is measured.
    for (const GeneratorModel* model : GeneratorModels())
        widest.hertz = std::max(widest.hertz, model->frequencyCeiling());
    widest.gated = true;
    int needed = metrics.horizontalAdvance(OverviewFrequencyText(texts_, widest));
    widest.connected = false;
    needed = std::max(needed, metrics.horizontalAdvance(OverviewFrequencyText(texts_, widest)));
    const int column = BankOverviewModel::FrequencyColumn;
    // With words 120 pixels wide and a margin of 3, the column gets at least 120 + 6 + 1 = 127
    // pixels; a wider one keeps its width.
    table_->setColumnWidth(column, std::max(table_->columnWidth(column), needed + 2 * margin + 1));
}

void BankOverviewWindow::showEvent(QShowEvent* event) {
    // The rows are read before the columns are fitted, so the widths suit what is about to be
    // shown. The first timer tick comes only after a full interval.
    Refresh();
    FitColumns();
    refresh_.start();
    QWidget::showEvent(event);
}

void BankOverviewWindow::hideEvent(QHideEvent* event) {
    refresh_.stop();
    QWidget::hideEvent(event);
}

} // namespace halvex

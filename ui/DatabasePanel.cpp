// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/DatabasePanel.h"

#include "i18n/LanguageTable.h"
#include "persistence/ConfigurationFile.h"
#include "ui/BrowserListModel.h"
#include "ui/EventHooks.h"
#include "ui/FormBuilder.h"
#include "ui/ProgramOptionsPanel.h"
#include "ui/WidgetColours.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>

namespace halvex {

namespace {

// On the window. Label17 comes before List1 so that the list's lower edge stays above it where the two
// touch.
const ControlSpec WindowControls[] = {
    {Kind::Label, "Label7", 1680, 120, 735, 255, "Search"},
    {Kind::TextBox, "Text1", 2400, 120, 2775, 285, "", {Face::Courier, 9.75}},
    {Kind::Button, "Command2", 5280, 0, 975, 495, "Clear Search"},
    {Kind::Label, "Label17", 3720, 3360, 11415, 735},
    {Kind::ListView, "List1", 1680, 600, 13455, 2790, "", {Face::CourierNew, 8.25}},
    {Kind::Frame, "Frame2", 0, 120, 1575, 3135, "Database"},
};

// In Frame2, top to bottom. Each box's caption is a label of its own beside it.
const ControlSpec FrameControls[] = {
    {Kind::Button, "Command18", 480, 240, 255, 195, "+", {Face::Courier, 12}},
    {Kind::Button, "Command5", 840, 240, 255, 195, "-", {Face::CourierNew, 14.25}},
    {Kind::CheckBox, "Check11", 120, 480, 255, 255},
    {Kind::Label, "Label24", 480, 480, 1000, 255, "Proven"},
    {Kind::CheckBox, "Check2", 120, 720, 255, 255},
    {Kind::Label, "Label2", 480, 720, 1000, 255, "Bio"},
    {Kind::CheckBox, "Check4", 120, 960, 255, 255},
    {Kind::Label, "Label4", 480, 960, 1000, 255, "VEGA"},
    {Kind::CheckBox, "Check1", 120, 1200, 255, 255},
    {Kind::Label, "Label1", 480, 1200, 1000, 255, "CAFL"},
    {Kind::CheckBox, "Check10", 120, 1440, 255, 255},
    {Kind::Label, "Label33", 480, 1440, 1000, 255, "Xtra"},
    {Kind::CheckBox, "Check9", 120, 1680, 255, 255},
    {Kind::Label, "Label25", 480, 1680, 700, 255, "Custom"},
    {Kind::Button, "Command20", 1200, 1680, 255, 255, ">"},
    {Kind::CheckBox, "Check8", 120, 1920, 255, 255},
    {Kind::Label, "Label21", 480, 1920, 1000, 255, "TALO"},
    {Kind::CheckBox, "Check7", 120, 2160, 255, 255},
    {Kind::Label, "Label16", 480, 2160, 1000, 255, "Ostra"},
    {Kind::CheckBox, "Check5", 120, 2400, 255, 255},
    {Kind::Label, "Label5", 480, 2400, 1000, 255, "KHZ"},
    {Kind::CheckBox, "Check3", 120, 2640, 255, 255},
    {Kind::Label, "Label19", 480, 2640, 1000, 255, "ALT"},
};

// Each box's label is its caption.
const CaptionPair BoxCaptions[] = {
    {"Check11", "Label24"}, {"Check2", "Label2"},  {"Check4", "Label4"},  {"Check1", "Label1"},
    {"Check10", "Label33"}, {"Check9", "Label25"}, {"Check8", "Label21"}, {"Check7", "Label16"},
    {"Check5", "Label5"},   {"Check3", "Label19"},
};
// Separate from BoxCaptions because this pair lies on the window itself, outside Frame2.
const CaptionPair SearchCaption[] = {{"Text1", "Label7"}};

} // namespace

// The panel is a QObject without a face of its own: its controls stand on `surface` and inside
// Frame2. The window's controls must be built first, since Frame2 is one of them and the boxes are
// then built into it.
DatabasePanel::DatabasePanel(QWidget* surface) : QObject(surface) {
    BuildControls(surface, WindowControls);
    frame_ = Control<QGroupBox>(surface, "Frame2");
    BuildControls(frame_, FrameControls);
    TieCaptions(frame_, BoxCaptions);
    TieCaptions(surface, SearchCaption);
    SetBackground(frame_, colours::LightGreen);

    search_ = Control<QLineEdit>(surface, "Text1");
    description_ = Control<QLabel>(surface, "Label17");
    list_ = Control<QListView>(surface, "List1");
    // Command20 is left out on purpose of the lock: it is disabled below, and a caller that
    // enables these controls again after a lock would switch it on.
    for (const char* name : {"Frame2",   "Check1",    "Check2",  "Check3",  "Check4",   "Check5",  "Check7",
                             "Check8",   "Check9",    "Check10", "Check11", "Label1",   "Label2",  "Label4",
                             "Label5",   "Label16",   "Label19", "Label21", "Label24",  "Label25", "Label33",
                             "Command5", "Command18", "Text1",   "Label7",  "Command2", "List1",   "Label17"})
        locked_.push_back(Control<QWidget>(surface, name));
    SetBaseColour(list_, colours::White);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The view takes one size for all rows, which showList works out for each new list.
    list_->setUniformItemSizes(true);
    model_ = new BrowserListModel(this);
    // The model must be set before the connections below: setModel gives the view a new selection
    // model, and a connection made to an earlier one would not follow the rows.
    list_->setModel(model_);

    // The custom sets are sent for review by a later version; the button stands disabled until then.
    Control<QPushButton>(frame_, "Command20")->setEnabled(false);

    // boxes_ takes the order of this table, and boxes() reports the ticks by the same index. Each
    // box is ticked before its signal is connected, so building the panel emits no filterChanged.
    const auto& table = CategoryBoxTable();
    for (std::size_t i = 0; i < table.size(); ++i) {
        QCheckBox* b = Control<QCheckBox>(frame_, table[i].control);
        b->setChecked(true);
        boxes_[i] = b;
        // setAllBoxes raises settingAll_ while it changes the boxes and reports once itself;
        // without this test each changed box would start its own filtering.
        connect(b, &QCheckBox::toggled, this, [this] {
            if (!settingAll_)
                emit filterChanged();
        });
    }

    connect(Control<QPushButton>(frame_, "Command18"), &QPushButton::clicked, this,
            [this] { setAllBoxes(true); });
    connect(Control<QPushButton>(frame_, "Command5"), &QPushButton::clicked, this,
            [this] { setAllBoxes(false); });
    connect(search_, &QLineEdit::textChanged, this, &DatabasePanel::filterChanged);
    // Clearing the field reaches filterChanged through textChanged, so nothing more is emitted
    // here. When the field is already empty the text does not change, and only the focus moves.
    connect(Control<QPushButton>(surface, "Command2"), &QPushButton::clicked, this, [this] {
        search_->clear();
        search_->setFocus(Qt::OtherFocusReason);
    });

    // Needed beside the row change below because clicking the row that is already current changes
    // no row. A click on another row can report the same line through both, so a receiver must
    // cope with lineClicked arriving twice.
    connect(list_, &QListView::clicked, this,
            [this](const QModelIndex& index) { emit lineClicked(index.row()); });
    // Covers moves made with the arrow keys. An invalid index has row -1, which names no line, so
    // it is not passed on.
    connect(list_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid())
                    emit lineClicked(current.row());
            });
    connect(list_, &QListView::doubleClicked, this,
            [this](const QModelIndex& index) { emit lineDoubleClicked(index.row()); });
    OnReturn(list_, [this](const QModelIndex& index) { emit lineDoubleClicked(index.row()); });
}

CategoryBoxes DatabasePanel::boxes() const {
    CategoryBoxes b = CategoryBoxes::NoneTicked();
    for (std::size_t i = 0; i < boxes_.size(); ++i)
        b.setTicked(int(i), boxes_[i]->isChecked());
    return b;
}

QString DatabasePanel::searchText() const {
    return search_->text();
}

// Emits at most one filterChanged for the whole group. With three of the ten boxes unticked,
// ticking all gives one signal instead of three; with all ten ticked already it gives none, and
// the list is not filtered again for nothing.
void DatabasePanel::setAllBoxes(bool ticked) {
    bool changed = false;
    settingAll_ = true;
    for (QCheckBox* b : boxes_) {
        // The old state has to be compared before setChecked overwrites it.
        changed = changed || b->isChecked() != ticked;
        b->setChecked(ticked);
    }
    // Lowered before the signal, so a receiver finds the boxes in their final state and a box it
    // toggles is reported as usual.
    settingAll_ = false;
    if (changed)
        emit filterChanged();
}

// The list is moved into the model, so `list` must not be read after setList; the row count and
// the longest line come from the model.
void DatabasePanel::showList(const FrequencyDatabase& database, BrowserList list) {
    // Drops the size set for the previous list, so that the hint below is measured from this
    // list's first line.
    model_->setLineSize({});
    model_->setList(database, std::move(list));
    // An empty list has no first line to measure, and the line size stays unset.
    if (model_->rowCount() == 0)
        return;
    // Every line is one size: the first line's height, and the width of the longest line, so the view
    // lays out a million lines without measuring each.
    const QModelIndex first = model_->index(0, 0);
    const QSize size = list_->sizeHintForIndex(first);
    const QFontMetrics metrics = list_->fontMetrics();
    // What the view adds around the text. If the hint is 210 wide and the first line's text 200,
    // the margin is 10; with a longest line of 50 characters and an M of 7, the width becomes 50 *
    // 7 + 10 = 360.
    const int margin = size.width() - metrics.horizontalAdvance(first.data().toString());
    const int widest = metrics.horizontalAdvance(QString(model_->longestLine(), u'M')) + margin;
    // The width never falls below the first line's own hint, even if its characters are wider than
    // an M.
    model_->setLineSize(QSize(std::max(size.width(), widest), size.height()));
}

void DatabasePanel::showDescription(const QString& text) {
    description_->setText(text);
}

// The controls have two parents, so the order is joined from three parts: the search field and its
// button, the frame from top to bottom, then the list. The frame's part follows the boxes' places,
// not their numbers.
std::vector<QWidget*> DatabasePanel::tabOrder() const {
    const QWidget* surface = frame_->parentWidget();
    std::vector<QWidget*> order = ControlsNamed(surface, {"Text1", "Command2"});
    for (QWidget* w :
         ControlsNamed(frame_, {"Command18", "Command5", "Check11", "Check2", "Check4", "Check1", "Check10",
                                "Check9", "Command20", "Check8", "Check7", "Check5", "Check3"}))
        order.push_back(w);
    order.push_back(list_);
    return order;
}

void DatabasePanel::nameControls(const LanguageTable& texts) {
    list_->setAccessibleName(texts.text(u"MSG6"));
    // The buttons whose captions are signs are named by what they do.
    Control<QPushButton>(frame_, "Command18")->setAccessibleName(texts.text(u"SelectAllDatabasesText"));
    Control<QPushButton>(frame_, "Command5")->setAccessibleName(texts.text(u"ClearDatabasesText"));
    Control<QPushButton>(frame_, "Command20")->setAccessibleName(texts.text(u"SendCustomSetsText"));
}

namespace {

// The box the configuration keeps at `index`: Check1 to Check5, then Check7 to Check11 (Check6 is the
// 4 Hz gate of the options panel).
QCheckBox* ConfigurationBox(const std::array<QCheckBox*, 10>& boxes, std::size_t index) {
    // Index 4 gives 4 + 1, Check5; index 5 gives 5 + 2, Check7; index 9 gives Check11.
    const QString name = QStringLiteral("Check%1").arg(index < 5 ? index + 1 : index + 2);
    for (QCheckBox* box : boxes)
        if (box->objectName() == name)
            return box;
    return nullptr;
}

} // namespace

// Goes through ConfigurationBox because boxes_ follows CategoryBoxTable, whose order need not be
// the configuration's. Indexing boxes_ directly could store a tick under another box.
void DatabasePanel::readSettings(Configuration& configuration) const {
    for (std::size_t i = 0; i < configuration.categoryBoxes.size(); ++i)
        configuration.categoryBoxes[i] = CheckBoxState(ConfigurationBox(boxes_, i));
}

// Uses the same mapping as readSettings, so a saved state returns to the box it came from.
// settingAll_ is not raised here, so any toggled signal during the loop is passed on as its own
// filterChanged.
void DatabasePanel::showSettings(const Configuration& configuration) {
    for (std::size_t i = 0; i < configuration.categoryBoxes.size(); ++i)
        if (QCheckBox* box = ConfigurationBox(boxes_, i))
            ShowCheckBoxState(box, configuration.categoryBoxes[i]);
}

} // namespace halvex

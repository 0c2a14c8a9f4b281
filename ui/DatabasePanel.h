// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "database/CategoryBoxes.h"
#include "database/DatabaseBrowser.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListView;
class QWidget;

namespace halvex {

class BrowserListModel;
struct Configuration;
class LanguageTable;

// The database browser's controls: the "Database" frame (Frame2) with the ten category boxes and "+" and
// "-", and on the window itself the search field Text1 with "Clear Search", the database list List1 and
// the description label Label17. The panel reports what the operator does; the window rebuilds the list
// from the database and hands the lines back.
class DatabasePanel : public QObject {
    Q_OBJECT
public:
    // Builds the controls on the window's surface.
    explicit DatabasePanel(QWidget* surface);

    // The ticked state of the ten boxes, and the search text.
    CategoryBoxes boxes() const;
    QString searchText() const;

    // Sets every box as "+" (true) or "-" (false) does: the filter changes once, however many boxes
    // changed.
    void setAllBoxes(bool ticked);

    // The lines of List1, all at once: `list` made from `database`, which must outlive the list.
    void showList(const FrequencyDatabase& database, BrowserList list);
    // Label17.
    void showDescription(const QString& text);

    QGroupBox* frame() const { return frame_; }
    QCheckBox* box(int index) const { return boxes_[std::size_t(index)]; }
    // The boxes' states as the configuration keeps them (Check1 to Check5, then Check7 to Check11), and
    // such states shown, each box rebuilding the list as a click would.
    void readSettings(Configuration& configuration) const;
    void showSettings(const Configuration& configuration);
    QLineEdit* searchField() const { return search_; }
    QListView* list() const { return list_; }
    BrowserListModel* model() const { return model_; }

    // The panel's controls that a channel's open control box disables.
    const std::vector<QWidget*>& lockedControls() const { return locked_; }
    // The controls in the order Tab visits them: the search field and "Clear Search", then the frame's
    // buttons and boxes top to bottom, then the list.
    std::vector<QWidget*> tabOrder() const;
    // The list's name for a screen reader (no caption stands beside it), in the loaded language.
    void nameControls(const LanguageTable& texts);

signals:
    // A box changed its state or the search text changed: the list must be rebuilt.
    void filterChanged();
    // The operator clicked (or moved the keyboard selection to) line `line` of List1.
    void lineClicked(int line);
    // The operator double-clicked line `line` of List1.
    void lineDoubleClicked(int line);

private:
    std::vector<QWidget*> locked_;
    QGroupBox* frame_;
    std::array<QCheckBox*, 10> boxes_{};
    QLineEdit* search_;
    QListView* list_;
    QLabel* description_;
    BrowserListModel* model_;
    bool settingAll_ = false;
};

} // namespace halvex

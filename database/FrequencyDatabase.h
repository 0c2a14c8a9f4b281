// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "database/UpperText.h"

#include <QList>
#include <QString>
#include <QStringView>

namespace halvex {

// One line of Frequencies.csv or custom.csv: eight comma-separated fields, cleaned of every double quote
// and asterisk, and the raw line as read.
//
//   "Calibration 1 kHz",KHZ,12,"Steady reference tone","1000,1000.5=60",Check the counter,,180
//
// name            display name (the list shows its first 26 characters)
// category        code such as CAFL or KHZ, compared upper-cased; an unknown code is kept but never shown
// number          free text, read only by the search
// description     first line of the description label
// frequencies     "727,787=60,100-200=600,0=1800": items, sweeps, rests, per-item dwell after "="
// note            second line of the description label
// spare           free text, read only by the search
// dwell           default seconds per item as text; "180" when the file leaves it empty
struct FrequencySet {
    QString name;
    QString category;
    QString number;
    QString description;
    QString frequencies;
    QString note;
    QString spare;
    QString dwell;
    QString line; // exactly as read, quotes and asterisks still in it; the search looks here

    friend bool operator==(const FrequencySet&, const FrequencySet&) = default;
};

// The whole catalogue, rows numbered from 1 in load order: the main file's rows first, then the custom
// file's. A row number is what a selection and the channel files remember of a set, so it only means the
// same set while neither file changes. Replaced whole by every load; rows are never edited.
class FrequencyDatabase {
public:
    // The number of loaded rows (what Label3 counts).
    int count() const { return int(rows_.size()); }
    // Row n (1 to count), or nullptr when there is no such row.
    const FrequencySet* row(int n) const {
        return n >= 1 && n <= count() ? &rows_[qsizetype(n - 1)].set : nullptr;
    }

    // Set when the last load found no main file; the list then shows only MainFileMissingLine().
    bool mainFileMissing = false;

    void clear();
    void reserve(int rows) { rows_.reserve(rows); }
    // Appends a row as the next row number and works out what the browser needs of it once, so a rebuild
    // per keystroke does not lay out or upper-case twenty thousand lines again.
    void append(FrequencySet set);

    // What the browser keeps of a row (row n, 1 to count; no range check).
    const UpperText& upperLine(int n) const { return rows_[qsizetype(n - 1)].upperLine; }
    const QString& listLine(int n) const { return rows_[qsizetype(n - 1)].listLine; }
    // Index into CategoryBoxTable() of the box that shows the row, -1 for a code no box shows.
    int categoryBox(int n) const { return rows_[qsizetype(n - 1)].box; }

private:
    struct Row {
        FrequencySet set;
        UpperText upperLine;
        QString listLine;
        int box = -1;
    };
    QList<Row> rows_;
};

// A field as the program keeps it: every double quote and every asterisk removed, anywhere in the text;
// nothing else changes (spaces stay).
QString CleanField(QStringView field);

// The one list line shown while the main catalogue is missing. A fixed text, the same in every language.
inline QString MainFileMissingLine() {
    return QStringLiteral("Frequencies.csv NOT found");
}

} // namespace halvex

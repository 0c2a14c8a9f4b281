// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "database/UpperText.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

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

// The positions of a line's seven separating commas, from the line's first byte.
using Separators = std::array<qsizetype, 7>;

// The whole catalogue, rows numbered from 1 in load order: the main file's rows first, then the custom
// file's. A row number is what a selection and the channel files remember of a set, so it only means the
// same set while neither file changes. Replaced whole by every load; rows are never edited.
//
// A catalogue of a million sets must fit in memory next to everything else, so each line is kept once,
// as the file's own Windows-1252 bytes with the places of its separators; a row's fields and its list
// line are made when asked for. Beside them the search keeps every line upper-cased in one buffer, and a
// letter mask a row.
class FrequencyDatabase {
public:
    // The number of loaded rows (what Label3 counts).
    int count() const { return int(rows_.size()); }
    // Row n (1 to count) with its cleaned fields, or nothing when there is no such row.
    std::optional<FrequencySet> row(int n) const;

    // Set when the last load found no main file; the list then shows only MainFileMissingLine().
    bool mainFileMissing = false;

    void clear();
    void reserve(int rows);

    // Keeps a catalogue file's bytes for the rows that appendRow() takes from them.
    const QByteArray& keepFile(QByteArray bytes);
    // Appends the line of `length` bytes at `line`, which lies in a kept file, as the next row number;
    // `separators` are its seven separating commas.
    void appendRow(const char* line, qsizetype length, const Separators& separators);
    // Appends the row the loader would make of `line` read at the start of a file (outside quotes);
    // for tests and tools. A line without exactly seven separators or with empty frequencies adds
    // nothing and returns false.
    bool appendLine(QStringView line);

    // Row n's line in the list (row n, 1 to count; an empty text for no such row), and its length.
    QString listLine(int n) const;
    int listLineLength(int n) const { return int(lineLengths_[std::size_t(n - 1)]); }
    // Index into CategoryBoxTable() of the box that shows the row, -1 for a code no box shows.
    int categoryBox(int n) const { return boxes_[std::size_t(n - 1)]; }

    // The rows (ascending numbers) whose upper-cased raw line holds `text`; nullptr for an empty text,
    // which every row holds. The last searches are remembered: a text that extends one of them is looked
    // for only in that one's rows, and the same text again costs nothing. Valid until the next search.
    const std::vector<int>* rowsContaining(const UpperText& text) const;
    // Forgets the remembered searches (for measuring a search on its own).
    void forgetSearches() const { memo_.clear(); }

private:
    struct Row {
        const char* line;
        std::uint32_t length;
        std::array<std::uint32_t, 7> separators;
    };
    struct Search {
        UpperText text;
        std::vector<int> rows;
    };
    QString field(const Row& row, int f) const;
    void upperCaseRow(const char* line, qsizetype length);
    std::uint32_t lineLengthOf(const Row& row) const;
    std::vector<int> search(const UpperText& text, const std::vector<int>* within) const;

    std::deque<QByteArray> files_;
    std::vector<Row> rows_;
    std::vector<std::int8_t> boxes_;
    std::vector<std::uint32_t> lineLengths_;
    // Row i's upper-cased line is upper_[upperStart_[i], upperStart_[i + 1]); empty for a wide row. The
    // last row is followed by UpperPadding zero bytes, so the search reads whole blocks to any row's end.
    static constexpr qsizetype UpperPadding = 64;
    QByteArray upper_;
    std::vector<qsizetype> upperStart_{0};
    std::vector<LetterMask> masks_;
    // The rows whose upper case leaves the code page: their numbers and upper-cased lines.
    std::vector<std::pair<int, QString>> wide_;
    mutable std::deque<Search> memo_;
};

// A field as the program keeps it: every double quote and every asterisk removed, anywhere in the text;
// nothing else changes (spaces stay).
QString CleanField(QStringView field);

// The one list line shown while the main catalogue is missing. A fixed text, the same in every language.
inline QString MainFileMissingLine() {
    return QStringLiteral("Frequencies.csv NOT found");
}

} // namespace halvex

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace halvex::bench {

// The lean reference: the least a program can do to load a catalogue and search it, written plainly.
// The file's bytes, every line upper-cased byte for byte into one buffer, and where each row starts in
// both. No fields, no categories, no exact case mapping.
struct LeanCatalogue {
    std::string raw;
    std::string upper;
    std::vector<std::size_t> lineStart; // in raw, one a row
    std::vector<std::size_t> rowStart;  // in upper, one a row and one past the last
    int count() const { return int(lineStart.size()); }
};

// Reads the file and makes one pass over it: lines at CR LF, seven separators outside quotes (the load
// stops at a line without), every byte upper-cased into the buffer. False when the file cannot be read.
bool LeanLoad(const char* path, LeanCatalogue& catalogue);

// The rows (numbered from 1) whose upper-cased line holds `needle` (already upper-cased): one pass over
// the buffer, a row taken at its first hit and the pass going on at the next row.
std::vector<int> LeanSearch(const LeanCatalogue& catalogue, std::string_view needle);

} // namespace halvex::bench

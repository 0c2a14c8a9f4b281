// SPDX-License-Identifier: GPL-3.0-or-later
#include "LeanCatalogue.h"

#include <array>
#include <cstdio>
#include <cstring>

namespace halvex::bench {

namespace {

// Folds ASCII letters only: 'a' (97) becomes 'A' (65), while bytes from 128 up keep their value,
// so accented letters match only in the same case.
std::array<char, 256> UpperTable() {
    std::array<char, 256> table{};
    for (int b = 0; b < 256; ++b)
        table[std::size_t(b)] = char(b >= 'a' && b <= 'z' ? b - 32 : b);
    return table;
}

} // namespace

bool LeanLoad(const char* path, LeanCatalogue& c) {
    std::FILE* file = std::fopen(path, "rb");
    if (!file)
        return false;
    std::fseek(file, 0, SEEK_END);
    const long size = std::ftell(file);
    std::fseek(file, 0, SEEK_SET);
    c.raw.resize(std::size_t(size));
    const bool read = std::fread(c.raw.data(), 1, c.raw.size(), file) == c.raw.size();
    std::fclose(file);
    if (!read)
        return false;

    // The upper-cased copy leaves out each CR LF, so its row offsets fall behind those of the raw
    // bytes by two more with every row.
    static const std::array<char, 256> upper = UpperTable();
    c.upper.resize(c.raw.size());
    c.lineStart.clear();
    c.rowStart.assign(1, 0);
    char* out = c.upper.data();
    const char* p = c.raw.data();
    const char* end = p + c.raw.size();
    bool inside = false;
    while (p < end) {
        const char* line = p;
        int separators = 0;
        while (p < end && !(p[0] == '\r' && p + 1 < end && p[1] == '\n')) {
            const char b = *p++;
            inside ^= b == '"';
            // Commas inside quotes don't count: "a, b",CAFL holds one separator.
            separators += b == ',' && !inside;
            *out++ = upper[static_cast<unsigned char>(b)];
        }
        // The first line without exactly eight fields ends the catalogue; the rows before it stay
        // loaded.
        if (separators != 7)
            break;
        c.lineStart.push_back(std::size_t(line - c.raw.data()));
        c.rowStart.push_back(std::size_t(out - c.upper.data()));
        p += 2;
    }
    // Drops the bytes already copied from a refused line.
    c.upper.resize(c.rowStart.back());
    return true;
}

// The needle must already be upper case. Rows are numbered from 1, ascending, each listed once.
std::vector<int> LeanSearch(const LeanCatalogue& c, std::string_view needle) {
    std::vector<int> rows;
    const char* base = c.upper.data();
    const char* p = base;
    const char* end = base + c.upper.size();
    std::size_t row = 0;
    while (const void* hit = memmem(p, std::size_t(end - p), needle.data(), needle.size())) {
        const auto at = std::size_t(static_cast<const char*>(hit) - base);
        while (c.rowStart[row + 1] <= at)
            ++row;
        // Rows touch in the buffer, so a hit may straddle two: with a row ending at 5, three bytes
        // found at 4 reach 7 and are rejected.
        if (at + needle.size() <= c.rowStart[row + 1]) {
            rows.push_back(int(row) + 1);
            // After the last row there is no further row end to compare with.
            if (++row == std::size_t(c.count()))
                break;
            p = base + c.rowStart[row];
        } else {
            p = static_cast<const char*>(hit) + 1;
        }
    }
    return rows;
}

} // namespace halvex::bench

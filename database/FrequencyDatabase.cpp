// SPDX-License-Identifier: GPL-3.0-or-later
#include "database/FrequencyDatabase.h"

#include "database/CategoryBoxes.h"
#include "database/DatabaseBrowser.h"
#include "support/TextFile.h"

#include <algorithm>
#include <cstring>

namespace halvex {

namespace {

// The box of a category field as the file holds it: the codes are plain ASCII of at most four letters,
// so the common field is compared without making a text of it.
int BoxOfField(const char* raw, qsizetype length) {
    char cleaned[4];
    qsizetype size = 0;
    bool ascii = true;
    for (qsizetype i = 0; i < length; ++i) {
        const char c = raw[i];
        if (c == '"' || c == '*')
            continue;
        if (size == 4)
            return -1; // longer than every code, and upper-casing never shortens a text
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
        // Upper-cases ASCII letters by their fixed distance of 32: 'k' (107) becomes 'K' (75).
        // Other bytes stay as they are, and one of 0x80 or above sends the whole field to the
        // decoding path below.
        cleaned[size++] = c >= 'a' && c <= 'z' ? char(c - 32) : c;
    }
    if (!ascii)
        return CategoryBoxOf(CleanField(DecodeWindows1252(QByteArray(raw, length))));
    const auto& table = CategoryBoxTable();
    for (std::size_t b = 0; b < table.size(); ++b) {
        for (const char* code : table[b].codes) {
            // Null entries of the code table are skipped. The lengths must agree first: cleaned
            // has no terminating zero, and without the check "KH" would match the start of "KHZ".
            if (code && std::strlen(code) == std::size_t(size) &&
                std::memcmp(code, cleaned, std::size_t(size)) == 0)
                return int(b);
        }
    }
    return -1;
}

} // namespace

std::optional<FrequencySet> FrequencyDatabase::row(int n) const {
    if (n < 1 || n > count())
        return std::nullopt;
    const Row& r = rows_[std::size_t(n - 1)];
    FrequencySet set;
    set.name = field(r, 0);
    set.category = field(r, 1);
    set.number = field(r, 2);
    set.description = field(r, 3);
    set.frequencies = field(r, 4);
    set.note = field(r, 5);
    set.spare = field(r, 6);
    set.dwell = field(r, 7);
    // Wraps the bytes without copying them, which works because files_ keeps them alive as long as
    // the row exists.
    set.line = DecodeWindows1252(QByteArray::fromRawData(r.line, r.length));
    return set;
}

// Field f lies between separators f - 1 and f; the first starts at 0 and the last ends with the
// line. In "A,KHZ,..." the separators are at 1 and 5, so field 1 covers bytes 2 to 4.
QString FrequencyDatabase::field(const Row& row, int f) const {
    const qsizetype start = f == 0 ? 0 : qsizetype(row.separators[std::size_t(f - 1)]) + 1;
    const qsizetype end = f < 7 ? qsizetype(row.separators[std::size_t(f)]) : qsizetype(row.length);
    QByteArray cleaned;
    cleaned.reserve(end - start);
    for (qsizetype i = start; i < end; ++i) {
        const char c = row.line[i];
        if (c != '"' && c != '*')
            cleaned.append(c);
    }
    if (f == 4) {
        // The loader keeps no trailing commas of the frequencies.
        while (cleaned.endsWith(','))
            cleaned.chop(1);
    } else if (f == 7 && cleaned.isEmpty()) {
        // lineLengthOf() assumes the same default of 180 seconds; the two must change together, or
        // the stored length no longer fits the line.
        return QStringLiteral("180");
    }
    return DecodeWindows1252(cleaned);
}

// The rows point into files_, and the other containers run parallel to rows_ or hold row numbers,
// so all of them are emptied together. References from keepFile() end here.
void FrequencyDatabase::clear() {
    files_.clear();
    rows_ = {};
    boxes_ = {};
    lineLengths_ = {};
    upper_ = {};
    // Holds one entry more than there are rows; upperCaseRow() reads the last entry even for the
    // first row, so the leading 0 must stay.
    upperStart_ = {0};
    masks_ = {};
    wide_ = {};
    memo_.clear();
    mainFileMissing = false;
}

void FrequencyDatabase::reserve(int rows) {
    rows_.reserve(std::size_t(rows));
    boxes_.reserve(std::size_t(rows));
    lineLengths_.reserve(std::size_t(rows));
    upperStart_.reserve(std::size_t(rows) + 1);
    masks_.reserve(std::size_t(rows));
}

const QByteArray& FrequencyDatabase::keepFile(QByteArray bytes) {
    // The upper-cased lines take about as many bytes as the file.
    upper_.reserve(upper_.size() + bytes.size() + bytes.size() / 32 + UpperPadding);
    // Adding at the end of a deque leaves its existing elements in place, so the returned
    // reference stays good while further files are kept.
    files_.push_back(std::move(bytes));
    return files_.back();
}

void FrequencyDatabase::appendRow(const char* line, qsizetype length, const Separators& separators) {
    Row row;
    row.line = line;
    row.length = std::uint32_t(length);
    for (std::size_t s = 0; s < separators.size(); ++s)
        row.separators[s] = std::uint32_t(separators[s]);
    // The row goes in before the calls below: lineLengthOf() works out the row number from the
    // element's address inside rows_, and upperCaseRow() takes count() as the new row's number.
    rows_.push_back(row);
    // The category is what lies between the first two separators: with them at 1 and 5 it starts
    // at byte 2 and is 5 - 1 - 1 = 3 bytes long.
    boxes_.push_back(std::int8_t(BoxOfField(line + separators[0] + 1, separators[1] - separators[0] - 1)));
    lineLengths_.push_back(lineLengthOf(rows_.back()));
    upperCaseRow(line, length);
    // Remembered results do not include the new row, so they would be incomplete from now on.
    memo_.clear();
}

std::uint32_t FrequencyDatabase::lineLengthOf(const Row& row) const {
    // The list line's length without making it: the name always takes 27 characters, and a field's
    // characters are its bytes less its quotes and asterisks. Only a dwell that is not a plain count of
    // seconds needs the line itself.
    const auto span = [&](int f, qsizetype& from, qsizetype& to) {
        from = f == 0 ? 0 : qsizetype(row.separators[std::size_t(f - 1)]) + 1;
        to = f < 7 ? qsizetype(row.separators[std::size_t(f)]) : qsizetype(row.length);
    };
    qsizetype from = 0;
    qsizetype to = 0;
    const auto cleanedLength = [&](int f, bool dropTrailingCommas) {
        span(f, from, to);
        qsizetype kept = 0;
        qsizetype trailing = 0;
        for (qsizetype i = from; i < to; ++i) {
            const char c = row.line[i];
            if (c == '"' || c == '*')
                continue;
            ++kept;
            trailing = c == ',' ? trailing + 1 : 0;
        }
        // The trailing count restarts at every other kept character, so only commas at the very
        // end are dropped: "727,," has 5 kept and 2 trailing, which leaves 3.
        return dropTrailingCommas ? kept - trailing : kept;
    };
    qint64 seconds = 0;
    qsizetype digits = 0;
    span(7, from, to);
    for (qsizetype i = from; i < to; ++i) {
        const char c = row.line[i];
        if (c == '"' || c == '*')
            continue;
        // Fifteen digits stay below the 1e15 up to which WholeNumberText() writes plain digits,
        // and they cannot overflow the sum. Anything else, such as "2.5" or a leading space, is
        // measured on the real line.
        if (c < '0' || c > '9' || ++digits > 15) {
            const std::optional<FrequencySet> set = this->row(int(&row - rows_.data()) + 1);
            return std::uint32_t(ListLine(*set).size());
        }
        seconds = seconds * 10 + (c - '0');
    }
    if (digits == 0)
        seconds = 180;
    // Counts the digits of the minutes: 180 seconds are 3 minutes, one digit; 6000 seconds are 100
    // minutes, three digits.
    qsizetype minutes = 1;
    for (qint64 m = seconds / 60; m >= 10; m /= 10)
        ++minutes;
    // Mirrors the column filling of ListLine() and must follow any change there. For category KHZ,
    // dwell 180 and frequencies "1000,1000.5=60": 27 + 3 is raised to 33, 33 + 1 is raised to 41,
    // and 14 more give 55.
    qsizetype length = std::max<qsizetype>(33, 27 + cleanedLength(1, false));
    length = std::max<qsizetype>(41, length + minutes);
    return std::uint32_t(length + cleanedLength(4, true));
}

void FrequencyDatabase::upperCaseRow(const char* line, qsizetype length) {
    const auto& upper = UpperBytes();
    const auto& bits = LetterBits();
    // The new line begins where the last one ended, overwriting the zero bytes that followed it.
    const qsizetype start = upperStart_.back();
    // Room for a line of "ß" only; grown by doubling, so a load allocates a few times, not once a row.
    const qsizetype room = start + 2 * length + UpperPadding;
    if (room > upper_.capacity())
        upper_.reserve(std::max(room, 2 * upper_.capacity()));
    upper_.resize(room);
    char* out = upper_.data() + start;
    LetterMask mask = 0;
    bool leaves = false;
    for (qsizetype i = 0; i < length && !leaves; ++i) {
        const UpperByte& u = upper[static_cast<unsigned char>(line[i])];
        leaves = u.leaves;
        *out++ = u.bytes[0];
        // Each byte written sets its bit, so a row whose mask lacks a bit of the search text
        // cannot hold that text.
        mask |= LetterMask(1) << bits[static_cast<unsigned char>(u.bytes[0])];
        if (u.length == 2) {
            *out++ = u.bytes[1];
            mask |= LetterMask(1) << bits[static_cast<unsigned char>(u.bytes[1])];
        }
    }
    if (leaves) {
        // Kept as UTF-16 on its own, with an empty byte line and no letters for the byte search.
        out = upper_.data() + start;
        mask = 0;
        wide_.emplace_back(count(), DecodeWindows1252(QByteArray(line, length)).toUpper());
    }
    // Only the last row keeps padding behind it. Two rows of 5 and 7 upper-cased bytes give the
    // starts 0, 5, 12 and a buffer of 12 + 64 bytes. A wide row ends where it starts, which keeps
    // the entries in step with the rows.
    const qsizetype end = out - upper_.constData();
    std::memset(out, 0, UpperPadding);
    upper_.resize(end + UpperPadding);
    upperStart_.push_back(end);
    masks_.push_back(mask);
}

bool FrequencyDatabase::appendLine(QStringView line) {
    QByteArray bytes = EncodeWindows1252(line);
    Separators at{};
    int found = 0;
    bool inside = false;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // Commas past the seventh are still counted but not stored, so the array is never overrun
        // and a line with eight separators fails the test below.
        if (bytes[i] == '"')
            inside = !inside;
        else if (bytes[i] == ',' && !inside && found++ < 7)
            at[std::size_t(found - 1)] = i;
    }
    if (found != 7)
        return false;
    bool anyFrequency = false;
    // Only quotes and asterisks count as nothing here; a single space is enough to make the line a
    // row.
    for (qsizetype i = at[3] + 1; i < at[4] && !anyFrequency; ++i)
        anyFrequency = bytes[i] != '"' && bytes[i] != '*';
    if (!anyFrequency)
        return false;
    // The bytes are kept only once the line is accepted, so a refused one leaves nothing behind.
    // The separators are offsets and stay right after the move, but the line pointer must come
    // from the kept copy.
    const QByteArray& kept = keepFile(std::move(bytes));
    appendRow(kept.constData(), kept.size(), at);
    return true;
}

QString FrequencyDatabase::listLine(int n) const {
    const std::optional<FrequencySet> set = row(n);
    return set ? ListLine(*set) : QString();
}

QString CleanField(QStringView field) {
    // Cleaning can only shorten the text, so the full size is enough room; the characters are
    // unset until written, and the final truncation cuts off those never reached.
    QString out(field.size(), Qt::Uninitialized);
    QChar* end = out.data();
    for (const QChar c : field) {
        if (c != u'"' && c != u'*')
            *end++ = c;
    }
    out.truncate(end - out.constData());
    return out;
}

} // namespace halvex

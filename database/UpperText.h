// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>

namespace halvex {

// The search compares texts upper-cased with Qt's full case mapping ("ß" becomes "SS"). The catalogue is
// Windows-1252, and nearly every upper-cased line is Windows-1252 again, so the search keeps those lines
// as bytes of that code page; the code page maps characters to bytes one to one, so a substring of the
// bytes is a substring of the text. A line whose upper case leaves the code page ("µ" becomes a Greek
// capital) keeps its upper case as UTF-16.

// What one Windows-1252 byte upper-cases to: up to two bytes of the code page, or `leaves` when its
// upper case has a character the code page lacks.
struct UpperByte {
    char bytes[2];
    std::uint8_t length; // 1 or 2
    bool leaves;
};
const std::array<UpperByte, 256>& UpperBytes();

// The letter mask of a text: one bit for each of A to Z and 0 to 9, the other bytes sharing the
// remaining 28 bits. A row can hold a search text only when its mask holds all of the text's bits.
using LetterMask = std::uint64_t;
const std::array<std::uint8_t, 256>& LetterBits();
// Whether a byte's bit is its own (no other byte sets it).
inline bool HasOwnBit(unsigned char byte) {
    return (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9');
}

// An upper-cased search text, in both of the forms the rows are kept in.
class UpperText {
public:
    UpperText() = default;
    explicit UpperText(QStringView text);

    bool isEmpty() const { return wide_.isEmpty(); }
    // The upper-cased text.
    const QString& wide() const { return wide_; }
    // Whether every character of it is in Windows-1252; only then can it occur in a byte row.
    bool inCodePage() const { return inCodePage_; }
    // Its Windows-1252 bytes (when inCodePage()).
    const QByteArray& bytes() const { return bytes_; }
    // The bits a row must hold to hold this text (when inCodePage()).
    LetterMask mask() const { return mask_; }

    friend bool operator==(const UpperText& a, const UpperText& b) { return a.wide_ == b.wide_; }

private:
    QString wide_;
    QByteArray bytes_;
    LetterMask mask_ = 0;
    bool inCodePage_ = true;
};

} // namespace halvex

// SPDX-License-Identifier: GPL-3.0-or-later
#include "database/UpperText.h"

#include "support/TextFile.h"

namespace halvex {

namespace {

// The Windows-1252 byte of a character, or -1 when the code page has none.
int CodePageByte(QChar c) {
    const QByteArray encoded = EncodeWindows1252(QStringView(&c, 1));
    if (DecodeWindows1252(encoded) != QString(c))
        return -1;
    return static_cast<unsigned char>(encoded[0]);
}

std::array<UpperByte, 256> MakeUpperBytes() {
    std::array<UpperByte, 256> table{};
    for (int b = 0; b < 256; ++b) {
        UpperByte& entry = table[std::size_t(b)];
        // Qt's own mapping of the character, so the table is the rule and not a copy of it.
        const QString upper = DecodeWindows1252(QByteArray(1, char(b))).toUpper();
        entry.leaves = upper.size() > 2;
        for (qsizetype i = 0; i < upper.size() && !entry.leaves; ++i) {
            const int byte = CodePageByte(upper[i]);
            if (byte < 0)
                entry.leaves = true;
            else
                entry.bytes[i] = char(byte);
        }
        entry.length = std::uint8_t(upper.size());
    }
    return table;
}

std::array<std::uint8_t, 256> MakeLetterBits() {
    std::array<std::uint8_t, 256> bits{};
    for (int b = 0; b < 256; ++b) {
        if (b >= 'A' && b <= 'Z')
            bits[std::size_t(b)] = std::uint8_t(b - 'A');
        else if (b >= '0' && b <= '9')
            bits[std::size_t(b)] = std::uint8_t(26 + b - '0');
        else
            bits[std::size_t(b)] = std::uint8_t(36 + b % 28);
    }
    return bits;
}

} // namespace

const std::array<UpperByte, 256>& UpperBytes() {
    static const std::array<UpperByte, 256> table = MakeUpperBytes();
    return table;
}

const std::array<std::uint8_t, 256>& LetterBits() {
    static const std::array<std::uint8_t, 256> bits = MakeLetterBits();
    return bits;
}

UpperText::UpperText(QStringView text) : wide_(text.toString().toUpper()) {
    bytes_.reserve(wide_.size());
    const auto& bits = LetterBits();
    for (const QChar c : std::as_const(wide_)) {
        const int byte = CodePageByte(c);
        if (byte < 0) {
            inCodePage_ = false;
            bytes_.clear();
            mask_ = 0;
            return;
        }
        bytes_.append(char(byte));
        mask_ |= LetterMask(1) << bits[std::size_t(byte)];
    }
}

} // namespace halvex

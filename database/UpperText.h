// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace halvex {

// An upper-cased text kept for substring tests. The catalogue is single-byte text, so nearly every line
// upper-cases to Latin-1 and is kept as bytes, which a byte search scans several times faster than
// UTF-16; a text with a character beyond Latin-1 (such as an upper-cased "ÿ") stays UTF-16.
class UpperText {
public:
    UpperText() = default;
    explicit UpperText(QStringView text);

    bool isEmpty() const { return latin1_ ? bytes_.isEmpty() : wide_.isEmpty(); }
    // Whether `needle` occurs anywhere in this text; an empty needle occurs in every text.
    bool contains(const UpperText& needle) const;

private:
    bool latin1_ = true;
    QByteArray bytes_; // when latin1_
    QString wide_;     // otherwise
};

} // namespace halvex

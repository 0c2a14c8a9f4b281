// SPDX-License-Identifier: GPL-3.0-or-later
#include "database/UpperText.h"

#include <string_view>

namespace halvex {

UpperText::UpperText(QStringView text) {
    // Plain ASCII is upper-cased by hand; anything else goes through Qt's full case mapping.
    bool ascii = true;
    for (const QChar c : text) {
        if (c.unicode() >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii) {
        bytes_.resize(text.size());
        char* out = bytes_.data();
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t c = text[i].unicode();
            out[i] = char(c >= u'a' && c <= u'z' ? c - 32 : c);
        }
        return;
    }
    const QString upper = text.toString().toUpper();
    for (const QChar c : upper) {
        if (c.unicode() > 0xFF) {
            latin1_ = false;
            wide_ = upper;
            return;
        }
    }
    bytes_ = upper.toLatin1();
}

bool UpperText::contains(const UpperText& needle) const {
    if (needle.isEmpty())
        return true;
    if (latin1_ && needle.latin1_)
        return std::string_view(bytes_.constData(), std::size_t(bytes_.size()))
                   .find(std::string_view(needle.bytes_.constData(), std::size_t(needle.bytes_.size()))) !=
               std::string_view::npos;
    // A character beyond Latin-1 cannot occur in a Latin-1 text.
    if (latin1_)
        return false;
    if (needle.latin1_)
        return wide_.contains(QString::fromLatin1(needle.bytes_));
    return wide_.contains(needle.wide_);
}

} // namespace halvex

// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/FreeText.h"

namespace halvex {

namespace {

// Replaces each line break by `lineEnd`; a CR directly followed by an LF is one line break.
QString ReplaceLineBreaks(const QString& text, QStringView lineEnd) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            out += lineEnd;
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

QString OneLineText(const QString& text) {
    if (!text.contains(u'\r') && !text.contains(u'\n'))
        return text;
    return ReplaceLineBreaks(text, u" ");
}

QString CrLfLineText(const QString& text) {
    return ReplaceLineBreaks(text, u"\r\n");
}

QString QuoteSafeText(const QString& text) {
    QString out = text;
    out.replace(u'"', QChar(QuoteStandIn));
    return out;
}

} // namespace halvex

// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/Clock.h"

namespace halvex {

namespace {

// What may stand between the clock time and its zone: blanks, a comma, an opening bracket.
bool BeforeZone(QChar c) {
    return c.isSpace() || c == u',' || c == u'(' || c == u'[';
}

} // namespace

QString TimeFormatWithoutZone(const QString& format) {
    QString out;
    qsizetype i = 0;
    while (i < format.size()) {
        const QChar c = format[i];
        if (c == u'\'') {
            // Quoted text up to the next quote (a doubled quote reads as two quoted pieces in a row).
            const qsizetype close = format.indexOf(u'\'', i + 1);
            const qsizetype end = close < 0 ? format.size() : close + 1;
            out += format.mid(i, end - i); // its closing quote stops the trimming below
            i = end;
            continue;
        }
        if (c == u't') {
            while (i < format.size() && format[i] == u't')
                ++i;
            QChar bracket;
            while (!out.isEmpty() && BeforeZone(out.back())) {
                if (out.back() == u'(' || out.back() == u'[')
                    bracket = out.back();
                out.chop(1);
            }
            const QChar closing = bracket == u'(' ? u')' : u']';
            if (!bracket.isNull() && i < format.size() && format[i] == closing)
                ++i;
            continue;
        }
        out += c;
        ++i;
    }
    return out.trimmed(); // a zone that came first leaves the blank after it
}

SystemClock::SystemClock(QLocale locale)
    : locale_(std::move(locale)),
      timeFormat_(TimeFormatWithoutZone(locale_.timeFormat(QLocale::LongFormat))) {}

QDateTime SystemClock::now() const {
    return QDateTime::currentDateTime();
}

QString SystemClock::shortDate(const QDateTime& at) const {
    return locale_.toString(at.date(), QLocale::ShortFormat);
}

QString SystemClock::longTime(const QDateTime& at) const {
    return locale_.toString(at.time(), timeFormat_);
}

} // namespace halvex

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace halvex {

// What the program's writers make of free text (names, e-mail addresses, notes, a custom set's texts), so
// that nothing typed or pasted can end a line or a quoted value early and start a record of its own.

// The character a straight double quote is written as inside a value: the right double quotation mark,
// byte 0x94 in Windows-1252. It reads back as itself and neither opens nor closes a quoted field.
inline constexpr char16_t QuoteStandIn = u'\u201D';

// A one-line field: every line break (CR LF, a lone CR or a lone LF) becomes one blank.
QString OneLineText(const QString& text);

// A multi-line field: every line break (CR LF, a lone CR or a lone LF) becomes CR LF.
QString CrLfLineText(const QString& text);

// Every straight double quote becomes QuoteStandIn.
QString QuoteSafeText(const QString& text);

} // namespace halvex

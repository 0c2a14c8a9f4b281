// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>

namespace halvex {

// Reads the leading number of a text the way every typed field and stored file is read: leading spaces
// are skipped (only spaces: a tab or a no-break space is not a blank here), then an optional sign, digits
// with an optional decimal point and an optional exponent. Reading stops at the first character that
// cannot continue the number; a text that does not start with a number reads as 0. The point is always
// ".", whatever the user's locale. A number too small for a double reads as 0, one too large as the
// largest double of its sign.
double LeadingNumber(QStringView text);

// Rounds to the nearest whole number, halves going to the even neighbour (2.5 -> 2, 3.5 -> 4).
double RoundHalfEven(double value);

// RoundHalfEven brought into a 32-bit count, saturating at the ends of the range instead of wrapping.
int RoundToInt32(double value);

// The shortest decimal text of a number: "." as the point, no leading blank, no zero before the point
// between -1 and 1 (".5", "-.5"), and no trailing zeros. A 64-bit value keeps up to 15 significant digits,
// a 32-bit value up to 7, so 0.1 + 0.2 writes ".3".
QString NumberText(double value);
QString NumberText(float value);

} // namespace halvex

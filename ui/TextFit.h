// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QRect>
#include <QString>

namespace halvex {

// The smallest size a caption stands on the screen in. A font is drawn in whole pixels, so what counts
// is the size it really gets there (QFontInfo), not the size asked for: at 96 dots per inch 7 points
// asked for come out as 9 pixels, 6.75 points, and 7.5 points are the 10 pixels below the forms' own
// 8.25 points (11 pixels). Below it the forms' captions are no longer readable at a glance; a
// translation that needs less room than that is given a shorter wording instead.
constexpr double SmallestCaptionPoints = 7.5;

// The size `font` stands on the screen in, in points.
double ShownPoints(const QFont& font);

// Whether `text`, drawn in `font` with the alignment and wrapping of `flags`, stays inside `room`.
bool TextFits(const QFont& font, const QRect& room, int flags, const QString& text);

// `font`, made smaller by half points until `text` fits `room`, but never to a size that stands on the
// screen below `floor` (nor below the size it started at). Captions that fit are drawn at their own size.
QFont FittingFont(const QFont& font, const QRect& room, int flags, const QString& text,
                  double floor = SmallestCaptionPoints);

} // namespace halvex

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QRect>
#include <QString>

namespace halvex {

// The smallest size a caption is drawn in. Below it the forms' captions are no longer readable at a
// glance; a translation that needs less room than that is given a shorter wording instead.
constexpr double SmallestCaptionPoints = 7.0;

// Whether `text`, drawn in `font` with the alignment and wrapping of `flags`, stays inside `room`.
bool TextFits(const QFont& font, const QRect& room, int flags, const QString& text);

// `font`, made smaller by half points until `text` fits `room`, but never below `floor` (nor below the
// size it started at). Captions that fit are drawn at their own size. A window drawn smaller than its
// full size has its floor lowered by the same factor.
QFont FittingFont(const QFont& font, const QRect& room, int flags, const QString& text,
                  double floor = SmallestCaptionPoints);

} // namespace halvex

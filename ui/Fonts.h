// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>

namespace halvex {

// The faces the forms are drawn in. Each asks for the face the layout names first and then for
// look-alikes, so a system without the original fonts still shows the same kind of type.
enum class Face {
    Inherit,     // whatever the containing frame or window uses
    MsSansSerif, // the default face of every control
    CourierNew,  // fixed pitch: lists, the channel buttons, the Advanced menu
    Courier,     // fixed pitch: the search field and the "+" button
    Arial,       // the splash window
};

struct FontSpec {
    Face face = Face::Inherit;
    double points = 0;
    bool bold = false;
};

// A font of the face at the size in points. The fixed-pitch faces stay fixed-pitch even when none of
// their look-alikes is installed, so the columns of the database list line up.
QFont MakeFont(Face face, double points, bool bold = false);
inline QFont MakeFont(const FontSpec& font) {
    return MakeFont(font.face, font.points, font.bold);
}

} // namespace halvex

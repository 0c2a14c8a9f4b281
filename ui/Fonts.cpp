// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Fonts.h"

#include <QStringList>

namespace halvex {

namespace {

// Turns a face of the forms into a QFont. The switch picks an ordered list of families, and
// MakeFont adds the style hint, size and weight to it. Qt tries the families in list order, so an
// earlier entry wins when several are installed, and the generic name at the end is the last
// resort.
QStringList FamiliesOf(Face face) {
    switch (face) {
    case Face::CourierNew:
        return {QStringLiteral("Courier New"),      QStringLiteral("Liberation Mono"),
                QStringLiteral("Nimbus Mono PS"),   QStringLiteral("Cousine"),
                QStringLiteral("DejaVu Sans Mono"), QStringLiteral("monospace")};
    case Face::Courier:
        return {QStringLiteral("Courier"),          QStringLiteral("Courier New"),
                QStringLiteral("Nimbus Mono PS"),   QStringLiteral("Liberation Mono"),
                QStringLiteral("DejaVu Sans Mono"), QStringLiteral("monospace")};
    case Face::Arial:
        return {QStringLiteral("Arial"),     QStringLiteral("Liberation Sans"), QStringLiteral("Nimbus Sans"),
                QStringLiteral("Helvetica"), QStringLiteral("DejaVu Sans"),     QStringLiteral("sans-serif")};
    // BuildControls skips MakeFont for Inherit, so that the parent's font applies; a direct call
    // with Inherit gets the default list below instead.
    case Face::MsSansSerif:
    case Face::Inherit:
        break;
    }
    // MS Sans Serif is narrower than most of its stand-ins; the Arial look-alikes come closest.
    return {QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
            QStringLiteral("Arial"),         QStringLiteral("Liberation Sans"),
            QStringLiteral("Nimbus Sans"),   QStringLiteral("DejaVu Sans"),
            QStringLiteral("sans-serif")};
}

} // namespace

QFont MakeFont(Face face, double points, bool bold) {
    QFont font;
    font.setFamilies(FamiliesOf(face));
    if (face == Face::CourierNew || face == Face::Courier) {
        font.setStyleHint(QFont::TypeWriter);
        font.setFixedPitch(true);
    } else {
        font.setStyleHint(QFont::SansSerif);
    }
    // setPointSizeF accepts only sizes above zero. A FontSpec that names just a face leaves points
    // at 0 and so gets 8.25, while 12 passes through unchanged.
    font.setPointSizeF(points > 0 ? points : 8.25);
    font.setBold(bold);
    return font;
}

} // namespace halvex

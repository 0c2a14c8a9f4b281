// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/WidgetColours.h"

#include <QApplication>
#include <QColor>
#include <QGroupBox>
#include <QPainter>
#include <QPalette>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleOption>
#include <QVariant>

#include <algorithm>

namespace halvex {

namespace {

QColor ToColor(Rgb c) {
    return QColor(c.red, c.green, c.blue);
}

const char* const ColourProperty = "halvexColour";
const char* const OwnFaceProperty = "halvexOwnFace";

// Several styles draw a frame's border from a picture that also lays a faint shade over the whole inside
// (Fusion darkens 192,255,192 to 190,252,190), so a coloured panel would never show its own colour. A
// panel's frame is drawn here as a plain line instead; everything else is left to the style.
class PlainFrameStyle : public QProxyStyle {
public:
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        if (element != PE_FrameGroupBox) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        // Under the title, as the style's own frame stands.
        constexpr int Gap = 3;
        QRect frame = option->rect;
        if (const auto* box = qobject_cast<const QGroupBox*>(widget); box && !box->title().isEmpty())
            frame.setTop(frame.top() + Gap +
                         std::max(pixelMetric(PM_ExclusiveIndicatorHeight, option, widget),
                                  option->fontMetrics.height()));
        else
            frame.setTop(frame.top() + Gap);
        painter->save();
        painter->setPen(option->palette.color(QPalette::Window).darker(125));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(frame.adjusted(0, 0, -1, -1));
        painter->restore();
    }
};

QStyle* PanelStyle() {
    // One for every panel, owned by the application so that it outlives the windows.
    static QPointer<PlainFrameStyle> style;
    if (!style) {
        style = new PlainFrameStyle;
        style->setParent(qApp);
    }
    return style;
}

} // namespace

void SetBackground(QWidget* widget, Rgb colour) {
    QPalette p = widget->palette();
    p.setColor(QPalette::Window, ToColor(colour));
    widget->setPalette(p);
    widget->setAutoFillBackground(true);
    if (qobject_cast<QGroupBox*>(widget) && widget->style() != PanelStyle())
        widget->setStyle(PanelStyle());
}

void SetBaseColour(QWidget* widget, Rgb colour) {
    QPalette p = widget->palette();
    p.setColor(QPalette::Base, ToColor(colour));
    widget->setPalette(p);
}

void SetButtonColour(QPushButton* button, Rgb colour) {
    Rgb now;
    if (ButtonColour(button, &now) && now == colour)
        return;
    button->setProperty(ColourProperty, QColor(ToColor(colour)).rgb());
    if (button->property(OwnFaceProperty).toBool()) {
        button->update();
        return;
    }
    // A palette colour alone is ignored by several platform styles; a style sheet paints everywhere.
    const QColor c = ToColor(colour);
    button->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; border: 1px solid #808080; }"
                                         "QPushButton:pressed { background-color: %2; }"
                                         "QPushButton:focus { border: 1px solid #000000; }")
                              .arg(c.name(), c.darker(115).name()));
}

bool ButtonColour(const QPushButton* button, Rgb* colour) {
    const QVariant v = button->property(ColourProperty);
    if (!v.isValid())
        return false;
    const QColor c = QColor::fromRgb(v.value<QRgb>());
    *colour = {c.red(), c.green(), c.blue()};
    return true;
}

void PaintsOwnFace(QPushButton* button) {
    button->setProperty(OwnFaceProperty, true);
}

void PaintOwnFace(QPushButton* button) {
    QPainter p(button);
    Rgb colour;
    QColor face = ButtonColour(button, &colour) ? ToColor(colour) : button->palette().color(QPalette::Button);
    if (button->isDown())
        face = face.darker(115);
    const QRect r = button->rect();
    p.fillRect(r, face);
    p.setPen(button->hasFocus() ? QColor(0x00, 0x00, 0x00) : QColor(0x80, 0x80, 0x80));
    p.drawRect(r.adjusted(0, 0, -1, -1));
    button->style()->drawItemText(&p, r, Qt::AlignCenter, button->palette(), button->isEnabled(),
                                  button->text(), QPalette::ButtonText);
}

} // namespace halvex

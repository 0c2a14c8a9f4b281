#include "ui/WidgetColours.h"

#include <QColor>
#include <QPalette>
#include <QPushButton>
#include <QVariant>

namespace halvex {

namespace {

QColor ToColor(Rgb c) {
    return QColor(c.red, c.green, c.blue);
}

const char* const ColourProperty = "halvexColour";

} // namespace

void SetBackground(QWidget* widget, Rgb colour) {
    QPalette p = widget->palette();
    p.setColor(QPalette::Window, ToColor(colour));
    widget->setPalette(p);
    widget->setAutoFillBackground(true);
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

} // namespace halvex

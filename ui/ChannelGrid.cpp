// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ChannelGrid.h"

#include "ui/Fonts.h"
#include "ui/Twips.h"
#include "ui/WidgetColours.h"

#include <QPushButton>

namespace halvex {

namespace {

// Works out each channel button's place in twips and builds the buttons there. Indexes below 31 *
// 4 = 124 fill the grid row by row; the rest go into the short row.
constexpr int Pitch = 480;
constexpr int ButtonSize = 495;
constexpr int PerRow = 31;
constexpr int GridRows = 4;

// A channel button paints its status colour itself: a style sheet for each of 127 buttons, set anew
// with every change of status, costs more than the whole scheduler tick.
class ChannelButton : public QPushButton {
public:
    ChannelButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {
        PaintsOwnFace(this);
    }

protected:
    void paintEvent(QPaintEvent*) override { PaintOwnFace(this); }
};

} // namespace

QRect ChannelButtonTwips(int index) {
    if (index < PerRow * GridRows) {
        // Index 40 falls in row 1, column 9: x = 120 + 480 * 9 = 4440, y = 6480 + 480 = 6960.
        const int row = index / PerRow;
        const int column = index % PerRow;
        return QRect(120 + Pitch * column, 6480 + Pitch * row, ButtonSize, ButtonSize);
    }
    // 13560 is 120 + 480 * 28, so indexes 124 to 126 stand above columns 28 to 30.
    return QRect(13560 + Pitch * (index - PerRow * GridRows), 6000, ButtonSize, ButtonSize);
}

ChannelButtons BuildChannelButtons(QWidget* surface) {
    ChannelButtons buttons{};
    const QFont font = MakeFont(Face::CourierNew, 8.25);
    for (int i = 0; i < ChannelCount; ++i) {
        auto* b = new ChannelButton(ChannelCaption(i, 0), surface);
        b->setObjectName(QStringLiteral("Channel"));
        b->setProperty("index", i);
        b->setFont(font);
        const QRect t = ChannelButtonTwips(i);
        b->setGeometry(TwipRect(t.x(), t.y(), t.width(), t.height()));
        b->hide();
        buttons[std::size_t(i)] = b;
    }
    return buttons;
}

} // namespace halvex

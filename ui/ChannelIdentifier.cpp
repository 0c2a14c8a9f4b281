// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ChannelIdentifier.h"

#include "i18n/LanguageTable.h"
#include "ui/Accessibility.h"
#include "ui/ControlTexts.h"
#include "ui/EventHooks.h"
#include "ui/FormBuilder.h"
#include "ui/Pictures.h"
#include "ui/Twips.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>

namespace halvex {

namespace {

// Builds a separate window that lists the channels holding client names. ShowFor takes the channel
// array, turns it into text lines with ChannelIdentifierEntries, sorts them, replaces the list's
// rows and brings the window to the front. The rows are a snapshot, so a name changed later shows
// only after the next ShowFor. This table must be built before the constructor and setLanguage can
// find its controls by name.
const ControlSpec Controls[] = {
    {Kind::Label, "Label1", 120, 120, 4335, 255, "These users are loaded on Halvex:"},
    {Kind::Picture, "Image1", 120, 480, 615, 615},
    {Kind::List, "List1", 840, 480, 3615, 2895},
    {Kind::Button, "Command1", 1800, 3480, 1095, 375, "Close"},
};

const CaptionPair Captions[] = {{"List1", "Label1"}};

} // namespace

QStringList ChannelIdentifierEntries(const ChannelArray& channels) {
    QStringList entries;
    for (int i = 0; i < ChannelCount; ++i) {
        const QString& names = channels[std::size_t(i)].clientNames;
        // A channel without names adds no line, so a row number says nothing about the channel.
        // The bracket holds the index plus one: index 0 reads [1].
        if (!names.isEmpty())
            entries.append(names + QStringLiteral("  [") + QString::number(i + 1) + u']');
    }
    return entries;
}

QStringList SortedIdentifierEntries(QStringList entries) {
    std::stable_sort(entries.begin(), entries.end(), [](const QString& a, const QString& b) {
        // Text decides, not channel number: for the same names, "[12]" comes before "[2]" because
        // '1' sorts before '2'.
        const int folded = QString::compare(a, b, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a < b;
    });
    return entries;
}

ChannelIdentifier::ChannelIdentifier() : QWidget(nullptr, Qt::Window) {
    InstallAccessibility();
    setObjectName(QStringLiteral("ChannelIdentifier"));
    setWindowTitle(QStringLiteral("Channel Identifier"));
    setWindowIcon(ProgramIcon());
    setFont(MakeFont(Face::MsSansSerif, 8.25));
    BuildControls(this, Controls);
    TieCaptions(this, Captions);
    setFixedSize(Px(4575), Px(3975));
    ApplyBuiltInTexts(this, TextWindow::ChannelIdentifier);
    Control<QLabel>(this, "Image1")->setPixmap(IdentifierPicture());
    list_ = Control<QListWidget>(this, "List1");
    auto* close = Control<QPushButton>(this, "Command1");
    connect(close, &QPushButton::clicked, this, &QWidget::hide);
    OnEscape(this, [close] { close->click(); });
}

void ChannelIdentifier::setLanguage(const LanguageTable& texts) {
    SetCaptionText(Control<QLabel>(this, "Label1"), texts.text(u"IdentifierHeadingText"));
    Control<QPushButton>(this, "Command1")->setText(texts.text(u"CloseText"));
}

void ChannelIdentifier::ShowFor(const ChannelArray& channels) {
    list_->clear();
    list_->addItems(SortedIdentifierEntries(ChannelIdentifierEntries(channels)));
    // The active window is read before show(), since afterwards this window may itself be the
    // active one. With no active window the move is skipped, and later calls do not try again.
    if (!placed_) {
        placed_ = true;
        if (QWidget* main = QApplication::activeWindow())
            move(main->geometry().center() - rect().center());
    }
    show();
    raise();
    activateWindow();
}

} // namespace halvex

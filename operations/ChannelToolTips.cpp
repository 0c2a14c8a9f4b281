// SPDX-License-Identifier: GPL-3.0-or-later
#include "operations/ChannelToolTips.h"

#include "i18n/LanguageTable.h"

namespace halvex {

namespace {

bool Valid(int channel) {
    return channel >= 0 && channel < ChannelCount;
}

} // namespace

ChannelToolTips::ChannelToolTips(const LanguageTable& texts) : texts_(texts) {}

// An out-of-range channel changes no record, yet the caller still gets the text back to show.
QString ChannelToolTips::Record(int channel, Shows shows, QString text) {
    if (Valid(channel))
        tips_[std::size_t(channel)] = {shows, text};
    return text;
}

// The record keeps an empty string instead of the words, so text() looks them up afresh and
// follows a later language change.
QString ChannelToolTips::Default(int channel) {
    Record(channel, Shows::Default, QString());
    return texts_.text(u"DefaultControlToolTipText");
}

QString ChannelToolTips::Names(int channel, const QString& names) {
    return Record(channel, Shows::Names, names);
}

// The check must precede Record, which ends the Default state: a second load returns nullopt and
// the first load's names stay. Entries "A" and "B" give "A B ", trailing blank included.
std::optional<QString> ChannelToolTips::Programs(int channel, const QStringList& programs) {
    if (shows(channel) != Shows::Default)
        return std::nullopt;
    QString tip;
    for (const QString& entry : programs)
        tip += entry + u' ';
    return Record(channel, Shows::Programs, tip);
}

// Overwrites names and programs too; Programs then returns nullopt for a channel until Default
// resets it.
void ChannelToolTips::LanguageText(const QString& text) {
    for (Tip& tip : tips_)
        tip = {Shows::LanguageText, text};
}

ChannelToolTips::Shows ChannelToolTips::shows(int channel) const {
    return Valid(channel) ? tips_[std::size_t(channel)].shows : Shows::Default;
}

QString ChannelToolTips::text(int channel) const {
    if (shows(channel) == Shows::Default)
        return texts_.text(u"DefaultControlToolTipText");
    return tips_[std::size_t(channel)].text;
}

} // namespace halvex

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "support/Channels.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace halvex {

class LanguageTable;

// What each channel button's tooltip stands for, kept here and never read back from the buttons: the
// default text that start-up and Erase Channel give it, the client's names, the programs of a load, or
// the words a language gives every channel button. Only the default text gives way to the programs when
// the channel is loaded. Each call records what the button shows from then on and gives the text to
// show; the caller shows it.
class ChannelToolTips {
public:
    enum class Shows { Default, Names, Programs, LanguageText };

    explicit ChannelToolTips(const LanguageTable& texts);

    QString Default(int channel);
    QString Names(int channel, const QString& names);
    // The program names, each followed by a blank; nothing when the button keeps what it shows.
    std::optional<QString> Programs(int channel, const QStringList& programs);
    // A language's words for every channel button.
    void LanguageText(const QString& text);

    Shows shows(int channel) const;
    // The text the button shows, to show it again.
    QString text(int channel) const;

private:
    struct Tip {
        Shows shows = Shows::Default;
        QString text; // empty for the default text, which follows the language table
    };
    QString Record(int channel, Shows shows, QString text);

    const LanguageTable& texts_;
    std::array<Tip, ChannelCount> tips_{};
};

} // namespace halvex

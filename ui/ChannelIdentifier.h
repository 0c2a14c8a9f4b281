// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/ChannelState.h"

#include <QStringList>
#include <QWidget>

class QListWidget;

namespace halvex {

class LanguageTable;

// One entry per channel that holds a client's names, in channel order: the names, two blanks and the
// channel number in brackets ("Ann Example  [12]").
QStringList ChannelIdentifierEntries(const ChannelArray& channels);

// The entries in the order the identifier's list keeps them: alphabetical without regard to letter case,
// and by exact text where two entries differ only in case.
QStringList SortedIdentifierEntries(QStringList entries);

// The small window "Channel Identifier" (ChannelIdentifier) that lists who is on which channel. It does
// not block the main window; "Close" hides it and its list stays until the next time it is filled.
class ChannelIdentifier : public QWidget {
    Q_OBJECT
public:
    // A window of its own, not a child of the main window: its control names (Label1, List1) are the
    // main window's names too, and a by-name look-up in the main window must not find them.
    ChannelIdentifier();

    // Refills the list from the channels' stored names and shows the window without waiting.
    void ShowFor(const ChannelArray& channels);
    // The heading, the list's name and "Close" in the loaded language.
    void setLanguage(const LanguageTable& texts);

    QListWidget* list() const { return list_; }

private:
    QListWidget* list_;
    bool placed_ = false; // centred over the main window the first time, where the operator left it after
};

} // namespace halvex

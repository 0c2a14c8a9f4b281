// SPDX-License-Identifier: GPL-3.0-or-later
#include "operations/ClientData.h"

#include "persistence/ChannelFiles.h"

#include <QStringList>

namespace halvex {

// Splits the channels into two parallel lists, names and e-mail addresses, whose positions are the
// channel indexes, and returns the result of writing them unchanged.
FileError SaveClientData(const QString& folder, const ChannelArray& channels) {
    QStringList names, emails;
    names.reserve(ChannelCount);
    emails.reserve(ChannelCount);
    for (const ChannelState& c : channels) {
        names.append(c.clientNames);
        emails.append(c.clientEmails);
    }
    return SaveChannelData(folder, names, emails);
}

} // namespace halvex

// SPDX-License-Identifier: GPL-3.0-or-later
#include "operations/ClientData.h"

#include "operations/OperationsLog.h"
#include "persistence/ChannelFiles.h"
#include "support/TextFile.h"

#include <QDir>
#include <QStringList>

namespace halvex {

QString ClientDataPath(const QString& folder) {
    return QDir::toNativeSeparators(FindFileNoCase(folder, QStringLiteral("ChannelData.txt")));
}

// Both lists are filled in one pass over the channels, so entry i of each belongs to channel i;
// start-up reads them back by that index. Channels without a client still add their empty strings,
// since skipping one would shift all later entries.
bool SaveClientData(const QString& folder, const ChannelArray& channels) {
    QStringList names, emails;
    names.reserve(ChannelCount);
    emails.reserve(ChannelCount);
    for (const ChannelState& c : channels) {
        names.append(c.clientNames);
        emails.append(c.clientEmails);
    }
    if (SaveChannelData(folder, names, emails) == FileError::None)
        return true;
    qCWarning(lcOperations).noquote()
        << "the channel names and e-mail addresses could not be saved to" << ClientDataPath(folder);
    return false;
}

} // namespace halvex

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "database/ProgramOptions.h"
#include "persistence/SettingsRecords.h"
#include "support/TextFile.h"
#include "support/Waveform.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace halvex {

// ChannelData.txt: for channel 1 to 127, a line of names and a line of e-mail addresses (254 lines).
// `names` and `emails` hold one text per channel index; missing entries are written as empty lines. Each
// text is written as ClientText makes it, so a line break in a name cannot move the lines after it.
[[nodiscard]] FileError SaveChannelData(const QString& folder, const QStringList& names,
                                        const QStringList& emails);

struct ChannelData {
    QStringList names;  // 127 entries; channels past the end of a short file stay empty
    QStringList emails; // 127 entries
};
// Nothing when the file does not exist.
[[nodiscard]] std::optional<ChannelData> LoadChannelData(const QString& folder);

// A name or e-mail text as both channel files keep it: one line, with no straight double quote (see
// FormatSettingsRecords). A channel's stored names are kept in this form, so that they equal the names
// its option file gives back.
QString ClientText(const QString& text);

// "CH" + channel number + ".txt".
QString ChannelOptionFileName(int channelIndex);

// What a channel option file keeps: the program options, the client panel and the four program lists.
struct ChannelOptions {
    ProgramOptions options;                               // Text2 to Text4, Text11, Text14, Combo2, ...
    QString notes;                                        // Text6, the one multi-line text (CR LF)
    QString names;                                        // Text7
    QString emails;                                       // Text13
    QStringList setNames, setRows, setFrequencies, steps; // List2 to List5, see ProgramSelection

    friend bool operator==(const ChannelOptions&, const ChannelOptions&) = default;
};

// The records of a channel option file in the order they are written.
const std::vector<RecordRow<ChannelOptions>>& ChannelOptionTable();

std::vector<SettingsRecord> ChannelOptionRecords(const ChannelOptions& options);

enum class ChannelFileWrite {
    Written,
    NothingToWrite, // steps is empty: nothing is written and an existing file stays as it was
    Failed,         // the file could not be replaced; an existing file stays as it was
};

// Writes the channel's file. Every text is written one-line except the notes, whose line breaks are kept
// as CR LF; no value holds a straight double quote (see FormatSettingsRecords).
[[nodiscard]] ChannelFileWrite WriteChannelOptionFile(const QString& folder, int channelIndex,
                                                      const ChannelOptions& options);

// The channel's file read over `values`: what the file holds replaces what `values` held, a record the
// file lacks leaves its member as it was, and each list record adds an entry. Nothing when there is no
// file; an unreadable file changes nothing. Values a control would refuse (a check box state outside 0
// to 2, a waveform value other than "True") are left out; an Apply entry is taken as the file gives it.
[[nodiscard]] std::optional<ChannelOptions> ReadChannelOptionFile(const QString& folder, int channelIndex,
                                                                  ChannelOptions values);

// Same, from the file's text.
void ReadChannelOptions(const QString& content, ChannelOptions& values);

// Deletes the channel's file in every letter case it is there in (CH5.txt, ch5.txt, ...); nothing
// happens when there is none.
void DeleteChannelOptionFile(const QString& folder, int channelIndex);

} // namespace halvex

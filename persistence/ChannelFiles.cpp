// SPDX-License-Identifier: GPL-3.0-or-later
#include "persistence/ChannelFiles.h"

#include "support/Channels.h"
#include "support/FreeText.h"

#include <QFile>

namespace halvex {

namespace {

// Keeps the channels' data in text files: ChannelData.txt holds the name and e-mail of all
// channels by line position, and one option file per channel holds keyed records.
// ChannelOptionRecords turns options into records, and ChannelOptionSettings turns such text back
// into settings for controls, so a key added or renamed in one must be changed in the other. The
// file names are looked up without regard to letter case. Entries beyond the end of a list or file
// read as empty text, which lets short input through.
QString At(const QStringList& list, int i) {
    return i < list.size() ? list[i] : QString();
}

} // namespace

FileError SaveChannelData(const QString& folder, const QStringList& names, const QStringList& emails) {
    QStringList lines;
    lines.reserve(2 * ChannelCount);
    // Each channel takes two lines even when both are empty, because loading goes by position:
    // channel index 2 has its name at line index 4 and its e-mail at 5.
    for (int i = 0; i < ChannelCount; ++i) {
        lines.append(ClientText(At(names, i)));
        lines.append(ClientText(At(emails, i)));
    }
    return WriteTextLines(FindFileNoCase(folder, QStringLiteral("ChannelData.txt")), lines);
}

std::optional<ChannelData> LoadChannelData(const QString& folder) {
    const TextFileContent file = ReadTextLines(FindFileNoCase(folder, QStringLiteral("ChannelData.txt")));
    // Only a missing file gives no data. Any other outcome gives an entry for every channel,
    // filled from the lines that were read and empty after them.
    if (file.error == FileError::Missing)
        return std::nullopt;
    ChannelData data;
    for (int i = 0; i < ChannelCount; ++i) {
        data.names.append(At(file.lines, 2 * i));
        data.emails.append(At(file.lines, 2 * i + 1));
    }
    return data;
}

// The text has to end up on one line, since a line break inside a name would shift every later
// entry of ChannelData.txt.
QString ClientText(const QString& text) {
    return QuoteSafeText(OneLineText(text));
}

// The index counts from 0 and the file name from 1: index 4 gives CH5.txt.
QString ChannelOptionFileName(int channelIndex) {
    return QStringLiteral("CH") + QString::number(channelIndex + 1) + QStringLiteral(".txt");
}

const std::vector<RecordRow<ChannelOptions>>& ChannelOptionTable() {
    using K = RecordKind;
    using C = ChannelOptions;
    static const std::vector<RecordRow<C>> table = {
        {"Text2", K::Text, [](C& c) -> RecordMember { return &c.options.repeatEachFrequency; }},
        {"Text3", K::Text, [](C& c) -> RecordMember { return &c.options.repeatEachSet; }},
        {"Text4", K::Text, [](C& c) -> RecordMember { return &c.options.repeatProgram; }},
        {"Text6", K::Notes, [](C& c) -> RecordMember { return &c.notes; }},
        {"Text7", K::Text, [](C& c) -> RecordMember { return &c.names; }},
        {"Text11", K::Text, [](C& c) -> RecordMember { return &c.options.dutyCycle; }},
        {"Text13", K::Text, [](C& c) -> RecordMember { return &c.emails; }},
        {"Text14", K::Text, [](C& c) -> RecordMember { return &c.options.multiplier; }},
        {"Combo2", K::Index, [](C& c) -> RecordMember { return &c.options.applyPattern; }},
        {"Option1", K::Button, [](C& c) -> RecordMember { return &c.options.waveform; }, 1},
        {"Option2", K::Button, [](C& c) -> RecordMember { return &c.options.waveform; }, 2},
        {"Option3", K::Button, [](C& c) -> RecordMember { return &c.options.waveform; }, 3},
        {"Check6", K::CheckState, [](C& c) -> RecordMember { return &c.options.gate4Hz; }},
        {"Check13", K::CheckState, [](C& c) -> RecordMember { return &c.options.skipDuplicates; }},
        {"List2", K::Lines, [](C& c) -> RecordMember { return &c.setNames; }},
        {"List3", K::Lines, [](C& c) -> RecordMember { return &c.setRows; }},
        {"List4", K::Lines, [](C& c) -> RecordMember { return &c.setFrequencies; }},
        {"List5", K::Lines, [](C& c) -> RecordMember { return &c.steps; }},
    };
    return table;
}

std::vector<SettingsRecord> ChannelOptionRecords(const ChannelOptions& options) {
    return RecordsOf(ChannelOptionTable(), options);
}

ChannelFileWrite WriteChannelOptionFile(const QString& folder, int channelIndex,
                                        const ChannelOptions& options) {
    // A channel without steps leaves the disk untouched, including an option file from before;
    // removing that is the work of DeleteChannelOptionFile.
    if (options.steps.isEmpty())
        return ChannelFileWrite::NothingToWrite;
    const QString path = FindFileNoCase(folder, ChannelOptionFileName(channelIndex));
    return WriteTextContent(path, FormatSettingsRecords(ChannelOptionRecords(options))) == FileError::None
               ? ChannelFileWrite::Written
               : ChannelFileWrite::Failed;
}

void ReadChannelOptions(const QString& content, ChannelOptions& values) {
    ReadRecords(ChannelOptionTable(), content, values);
}

std::optional<ChannelOptions> ReadChannelOptionFile(const QString& folder, int channelIndex,
                                                    ChannelOptions values) {
    const QString path = FindFileNoCase(folder, ChannelOptionFileName(channelIndex));
    QFile file(path);
    if (!file.exists())
        return std::nullopt;
    if (file.open(QIODevice::ReadOnly))
        ReadChannelOptions(DecodeWindows1252(file.readAll()), values);
    return values;
}

void DeleteChannelOptionFile(const QString& folder, int channelIndex) {
    // On a file system that tells letter cases apart, CH5.txt and ch5.txt can both be there; one left
    // behind would bring the erased program back at the channel's next load.
    const QString name = QStringLiteral("ch") + QString::number(channelIndex + 1) + QStringLiteral(".txt");
    // Every spelling found is removed, not just the first; a name with no match is simply no work.
    for (const QString& path : FindFilesNoCase(folder, name))
        QFile::remove(path);
}

} // namespace halvex

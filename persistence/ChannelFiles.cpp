// SPDX-License-Identifier: GPL-3.0-or-later
#include "persistence/ChannelFiles.h"

#include "support/Channels.h"
#include "support/FreeText.h"

#include <QFile>

#include <array>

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

// ChannelOptionSettings compares with exactly "True", so this spelling is part of the file format.
QString TrueFalse(bool on) {
    return on ? QStringLiteral("True") : QStringLiteral("False");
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

// At most one of the three Option records is True, as all are compared with the same button
// number.
std::vector<SettingsRecord> ChannelOptionRecords(const ChannelOptions& o) {
    std::vector<SettingsRecord> records = {
        {QStringLiteral("Text2="), o.repeatEachFrequency},
        {QStringLiteral("Text3="), o.repeatEachSet},
        {QStringLiteral("Text4="), o.repeatProgram},
        {QStringLiteral("Text6="), o.notes, true},
        {QStringLiteral("Text7="), o.names},
        {QStringLiteral("Text11="), o.dutyCycle},
        {QStringLiteral("Text13="), o.emails},
        {QStringLiteral("Text14="), o.multiplier},
        {QStringLiteral("Combo2="), QString::number(o.applyPattern)},
        {QStringLiteral("Option1="), TrueFalse(WaveformButton(o.waveform) == 1)},
        {QStringLiteral("Option2="), TrueFalse(WaveformButton(o.waveform) == 2)},
        {QStringLiteral("Option3="), TrueFalse(WaveformButton(o.waveform) == 3)},
        {QStringLiteral("Check6="), QString::number(o.gate)},
        {QStringLiteral("Check13="), QString::number(o.skipDuplicates)},
    };
    const std::array<std::pair<const char*, const QStringList*>, 4> lists = {{
        {"List2=", &o.setNames},
        {"List3=", &o.setRows},
        {"List4=", &o.setFrequencies},
        {"List5=", &o.steps},
    }};
    // A list has no record of its own length; its key is repeated for each entry, so three set
    // names become three List2 records in their order.
    for (const auto& [key, list] : lists)
        for (const QString& entry : *list)
            records.push_back({QString::fromLatin1(key), entry});
    return records;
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

std::vector<ControlSetting> ChannelOptionSettings(const QString& content) {
    using Action = ControlSetting::Action;
    static const char* const texts[] = {
        "Text2=", "Text3=", "Text4=", "Text6=", "Text7=", "Text11=", "Text13=", "Text14="};
    static const char* const lists[] = {"List2=", "List3=", "List4=", "List5="};
    std::vector<ControlSetting> settings;
    for (const QString& field : ReadSettingsFields(content)) {
        // A field without an equals sign cannot carry a key.
        if (!field.contains(u'='))
            continue;
        // The control's name is the key without its last character: "Text2=" gives Text2.
        auto control = [](const char* key) { return QString::fromLatin1(key).chopped(1); };
        for (const char* key : texts)
            if (const auto v = FieldValue(field, QString::fromLatin1(key)))
                settings.push_back({control(key), Action::SetText, *v, 0});
        // The index is passed on as read; no range is checked here.
        if (const auto v = FieldValue(field, QStringLiteral("Combo2=")))
            settings.push_back({QStringLiteral("Combo2"), Action::SelectIndex, {}, RecordNumber(*v)});
        // Only True yields a setting. A False record is dropped, so nothing here asks for a button
        // to be cleared.
        for (const char* key : {"Option1=", "Option2=", "Option3="})
            if (const auto v = FieldValue(field, QString::fromLatin1(key)); v && *v == u"True")
                settings.push_back({control(key), Action::Select, {}, 0});
        for (const char* key : {"Check6=", "Check13="}) {
            if (const auto v = FieldValue(field, QString::fromLatin1(key))) {
                const int state = RecordNumber(*v);
                // A state outside 0 to 2 is dropped and the control gets no setting: a 3 in the
                // file changes nothing.
                if (state >= 0 && state <= 2)
                    settings.push_back({control(key), Action::SetState, {}, state});
            }
        }
        // Each record becomes one Append, in the order of the file, which restores the order of
        // the list.
        for (const char* key : lists)
            if (const auto v = FieldValue(field, QString::fromLatin1(key)))
                settings.push_back({control(key), Action::Append, *v, 0});
    }
    return settings;
}

std::optional<std::vector<ControlSetting>> ReadChannelOptionFile(const QString& folder, int channelIndex) {
    const QString path = FindFileNoCase(folder, ChannelOptionFileName(channelIndex));
    QFile file(path);
    // No file gives no value, while a file that cannot be opened gives an empty list of settings,
    // so the caller can tell the two apart.
    if (!file.exists())
        return std::nullopt;
    if (!file.open(QIODevice::ReadOnly))
        return std::vector<ControlSetting>{};
    return ChannelOptionSettings(DecodeWindows1252(file.readAll()));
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

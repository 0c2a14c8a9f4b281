// SPDX-License-Identifier: GPL-3.0-or-later
#include "persistence/ConfigurationFile.h"

#include <QFile>

namespace halvex {

const std::vector<RecordRow<Configuration>>& ConfigurationTable() {
    using K = RecordKind;
    using C = Configuration;
    static const std::vector<RecordRow<C>> table = [] {
        std::vector<RecordRow<C>> rows;
        // The category boxes and the gate share one numbered run of records, Check1 to Check11.
        static constexpr RecordMember (*categoryBox[])(C&) = {
            [](C& c) -> RecordMember { return &c.categoryBoxes[0]; },
            [](C& c) -> RecordMember { return &c.categoryBoxes[1]; },
            [](C& c) -> RecordMember { return &c.categoryBoxes[2]; },
            [](C& c) -> RecordMember { return &c.categoryBoxes[3]; },
            [](C& c) -> RecordMember { return &c.categoryBoxes[4]; },
            [](C& c) -> RecordMember { return &c.options.gate4Hz; },
            [](C& c) -> RecordMember { return &c.categoryBoxes[5]; },
            [](C& c) -> RecordMember { return &c.categoryBoxes[6]; },
            [](C& c) -> RecordMember { return &c.categoryBoxes[7]; },
            [](C& c) -> RecordMember { return &c.categoryBoxes[8]; },
            [](C& c) -> RecordMember { return &c.categoryBoxes[9]; },
        };
        static_assert(std::size(categoryBox) == std::tuple_size_v<decltype(C::categoryBoxes)> + 1,
                      "the ten category boxes and the gate");
        for (std::size_t i = 0; i < std::size(categoryBox); ++i)
            rows.push_back({QStringLiteral("Check%1").arg(i + 1), K::CheckState, categoryBox[i]});
        rows.push_back(
            {"Check13", K::CheckState, [](C& c) -> RecordMember { return &c.options.skipDuplicates; }});
        // And the waveform and the language buttons one run of option buttons, Option1 to Option18.
        for (int n = 1; n <= OptionButtonCount; ++n) {
            if (n <= 3)
                rows.push_back({QStringLiteral("Option%1").arg(n), K::ClearableButton,
                                [](C& c) -> RecordMember { return &c.options.waveform; }, n});
            else
                rows.push_back({QStringLiteral("Option%1").arg(n), K::Button,
                                [](C& c) -> RecordMember { return &c.languageOption; }, n});
        }
        const std::vector<RecordRow<C>> rest = {
            {"Text2", K::Text, [](C& c) -> RecordMember { return &c.options.repeatEachFrequency; }},
            {"Text3", K::Text, [](C& c) -> RecordMember { return &c.options.repeatEachSet; }},
            {"Text4", K::Text, [](C& c) -> RecordMember { return &c.options.repeatProgram; }},
            {"Text5", K::Text, [](C& c) -> RecordMember { return &c.generatorCount; }},
            {"Text8", K::Text, [](C& c) -> RecordMember { return &c.refreshRate; }},
            {"Text11", K::Text, [](C& c) -> RecordMember { return &c.options.dutyCycle; }},
            {"Text14", K::Text, [](C& c) -> RecordMember { return &c.options.multiplier; }},
            {"Combo2", K::Index, [](C& c) -> RecordMember { return &c.options.applyPattern; }},
        };
        rows.insert(rows.end(), rest.begin(), rest.end());
        return rows;
    }();
    return table;
}

std::vector<SettingsRecord> ConfigurationRecords(const Configuration& c) {
    std::vector<SettingsRecord> records;
    records.push_back({QStringLiteral("VersionNumber="), c.versionNumber});
    if (c.fileDateTime)
        records.push_back({QStringLiteral("FileDateTime="), *c.fileDateTime});
    for (SettingsRecord& r : RecordsOf(ConfigurationTable(), c))
        records.push_back(std::move(r));
    return records;
}

FileError WriteConfiguration(const QString& folder, const Configuration& configuration) {
    const QString path = FindFileNoCase(folder, QString::fromLatin1(ConfigurationFileName));
    return WriteTextContent(path, FormatSettingsRecords(ConfigurationRecords(configuration)));
}

void ReadConfigurationText(const QString& content, Configuration& values) {
    ReadRecords(ConfigurationTable(), content, values);
}

std::optional<Configuration> ReadConfiguration(const QString& folder, Configuration values) {
    QFile file(FindFileNoCase(folder, QString::fromLatin1(ConfigurationFileName)));
    if (!file.exists())
        return std::nullopt;
    if (file.open(QIODevice::ReadOnly))
        ReadConfigurationText(DecodeWindows1252(file.readAll()), values);
    return values;
}

} // namespace halvex

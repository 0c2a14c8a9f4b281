// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "database/ProgramOptions.h"
#include "persistence/SettingsRecords.h"
#include "support/TextFile.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace halvex {

// The option buttons the configuration keeps: Option1 to Option3 the waveform, Option4 to Option18 the
// languages (the last one hidden).
inline constexpr int OptionButtonCount = 18;

// HalvexConfig.txt: the main window's settings between runs, 40 records in a fixed order.
struct Configuration {
    QString versionNumber;
    std::optional<QString> fileDateTime; // the catalogue's last-modified time; left out when it is missing
    // The category boxes Check1 to Check5 and Check7 to Check11 (Check6 is the 4 Hz gate), in that order.
    std::array<int, 10> categoryBoxes{};
    ProgramOptions options; // Text2 to Text4, Text11, Text14, Check6, Check13, Option1 to 3, Combo2
    int languageOption = 0; // the selected one of Option4 to Option18; 0 for none
    QString generatorCount, refreshRate; // Text5, Text8

    friend bool operator==(const Configuration&, const Configuration&) = default;
};

constexpr const char* ConfigurationFileName = "HalvexConfig.txt";

// The records of the configuration after VersionNumber and FileDateTime, in the order they are written.
const std::vector<RecordRow<Configuration>>& ConfigurationTable();

std::vector<SettingsRecord> ConfigurationRecords(const Configuration& configuration);

// Rewrites the file atomically; the previous file stays whole when the write fails.
[[nodiscard]] FileError WriteConfiguration(const QString& folder, const Configuration& configuration);

// The file read over `values`, as ReadChannelOptionFile reads a channel's file: what the file holds
// replaces what `values` held. Nothing when there is no file (and then the option defaults are not
// applied either). Only the waveform buttons are cleared by "False"; the Apply entry is taken as the
// file gives it, to be chosen once the Apply list has been built.
[[nodiscard]] std::optional<Configuration> ReadConfiguration(const QString& folder, Configuration values);

// Same, from the file's text.
void ReadConfigurationText(const QString& content, Configuration& values);

} // namespace halvex

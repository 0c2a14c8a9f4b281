// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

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
    std::array<int, 11> checks{};        // Check1 .. Check11
    int skipDuplicates = 0;              // Check13 state
    std::array<bool, OptionButtonCount> options{};             // Option1 .. Option18
    QString repeatEachFrequency, repeatEachSet, repeatProgram; // Text2, Text3, Text4
    QString generatorCount, refreshRate;                       // Text5, Text8
    QString dutyCycle, multiplier;                             // Text11, Text14
    int applyPattern = 0;                                      // Combo2 index, -1 when nothing is selected
};

constexpr const char* ConfigurationFileName = "HalvexConfig.txt";

std::vector<SettingsRecord> ConfigurationRecords(const Configuration& configuration);

// Rewrites the file atomically; the previous file stays whole when the write fails.
FileError WriteConfiguration(const QString& folder, const Configuration& configuration);

// The settings the file holds, in file order, for the window to apply; nothing when there is no file
// (and then the option defaults are not applied either). The "Combo2" index is the Apply pattern to
// select once the Apply list has been built.
std::optional<std::vector<ControlSetting>> ReadConfiguration(const QString& folder);

std::vector<ControlSetting> ConfigurationSettings(const QString& content);

} // namespace halvex

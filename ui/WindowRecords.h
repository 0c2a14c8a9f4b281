// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/ChannelControl.h"
#include "persistence/ChannelFiles.h"
#include "persistence/ConfigurationFile.h"
#include "persistence/SettingsRecords.h"
#include "reporting/RunLog.h"

class QWidget;

namespace halvex {

class MainWindow;

// The bridge between the window's controls and the records of the settings files and the run log. The
// files name controls by their keys; the window's SettingControls holds the typed control of each key,
// and the structs are read from the panels' accessors.

// Applies one setting read from a file to the control it names, so the control reacts as it does to the
// operator: a check box takes its state, an option button is selected (deselecting its group) or
// cleared, a text field takes its text, a drop-down selects an entry inside its list, a program list
// gets an entry. Returns false when no control answers to the key or the control refused the value.
bool ApplyControlSetting(MainWindow& window, const ControlSetting& setting);

// What the configuration file keeps, as the window's controls hold it now.
Configuration ConfigurationFromWindow(const MainWindow& window, const QString& workingFolder);

// What a channel option file keeps, as the window's controls and program lists hold it now.
ChannelOptions ChannelOptionsFromWindow(const MainWindow& window);

// What a run log entry takes from the window.
RunLogWindow RunLogWindowFrom(const MainWindow& window);

// The notes field writes its line breaks as CR LF into files, mail and the log.
QString NotesText(const MainWindow& window);

} // namespace halvex

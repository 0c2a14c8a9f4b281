// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "persistence/ChannelFiles.h"
#include "persistence/ConfigurationFile.h"
#include "reporting/RunLog.h"

namespace halvex {

class MainWindow;
struct ProgramSelection;
class WaveformPanel;

// The window's side of the settings files: what the configuration and a channel's option file keep, read
// from the panels as one struct, and such a struct shown in the panels, each panel reading and showing
// its own part (readSettings, showSettings). Each control takes
// its value as it does from the operator, so it reacts the same way (a repeat field re-assembles, a
// category box rebuilds the database list).

// What the configuration file keeps, as the window's controls hold it now.
Configuration ConfigurationFromWindow(const MainWindow& window, const QString& workingFolder);
// Shows a configuration: the program lists are emptied (without a new assembly), then the category
// boxes, the options and waveform, the language button and the Advanced menu's two fields take their
// values. The Apply entry is left to start-up, which chooses it once the list is built.
void FillConfigurationFields(MainWindow& window, ProgramSelection& selection,
                             const Configuration& configuration);

// What a channel option file keeps, as the window's controls and the selection hold it now.
ChannelOptions ChannelOptionsFromWindow(const MainWindow& window, const ProgramSelection& selection);
// Shows a channel's options: the option fields and the waveform, the client panel and the selection
// (List2 shown); an Apply entry outside the list leaves the list's choice as it is.
void ShowChannelOptions(MainWindow& window, ProgramSelection& selection, const ChannelOptions& options);

// The captions the run log names the option fields by.
RunLogCaptions RunLogCaptionsFrom(const MainWindow& window);

// The waveform buttons show `waveform`; None clears all three.
void ShowWaveform(WaveformPanel& panel, Waveform waveform);

} // namespace halvex

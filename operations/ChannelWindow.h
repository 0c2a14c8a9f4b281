// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "database/ProgramOptions.h"
#include "database/ProgramSelection.h"
#include "engine/ChannelControl.h"
#include "persistence/ChannelFiles.h"
#include "persistence/SettingsRecords.h"
#include "reporting/RunLog.h"

#include <QString>
#include <QStringList>

namespace halvex {

// What the channel operations read from the operator's fields, as plain values at the moment they ask.
// The main window answers from its widgets; tests answer from plain fields.
class OperatorFields {
public:
    virtual ~OperatorFields() = default;
    // The option controls of the Program Options and Waveform panels.
    virtual ProgramOptions options() const = 0;
    // The selected waveform option button; none when a configuration cleared all three.
    virtual Waveform waveform() const = 0;
    // The client panel: names (Text7), e-mail addresses (Text13), and the notes (Text6) with their line
    // breaks as CR LF, as files, mail and the log take them.
    virtual QString clientNames() const = 0;
    virtual QString clientEmails() const = 0;
    virtual QString notes() const = 0;
    // The selection lists: List2 (the program names) to List5 (the step lines).
    virtual const ProgramSelection& selection() const = 0;
    // What the channel's option file keeps, and what a run log entry takes, as the controls hold it now.
    virtual ChannelOptions channelOptions() const = 0;
    virtual RunLogWindow runLogFields() const = 0;
    // The control box: whether it is shown, the program names of the open channel (List9), the selected
    // row of the step list (List7, -1 for none) and the elapsed seconds field (Text9).
    virtual bool controlBoxVisible() const = 0;
    virtual QStringList programNames() const = 0;
    virtual int selectedStepRow() const = 0;
    virtual QString elapsedText() const = 0;
    // The tooltip of channel button `channel`.
    virtual QString channelToolTip(int channel) const = 0;
};

// What the channel operations show in the main window. Every call concerns one control or panel.
class ChannelWindow {
public:
    virtual ~ChannelWindow() = default;
    // Puts option texts back into the option controls (the fallbacks of empty fields).
    virtual void showOptions(const ProgramOptions& options) = 0;
    // The rewritten duty cycle (Text11) and multiplier (Text14) of a loaded channel.
    virtual void setDutyText(const QString& text) = 0;
    virtual void setMultiplierText(const QString& text) = 0;

    // The client panel (Frame1): its fields, its caption and the selected programs it shows (List2).
    virtual void setClientNames(const QString& text) = 0;
    virtual void setClientEmails(const QString& text) = 0;
    virtual void setNotes(const QString& text) = 0;
    virtual void setClientTitle(const QString& title) = 0;
    virtual void showClientSelection(const QStringList& programs) = 0;

    // Empties the selection and reassembles; applies one setting of a channel file to the control it
    // names; rebuilds the step list and total from the selection and the repeat fields.
    virtual void clearSelection() = 0;
    virtual void applySetting(const ControlSetting& setting) = 0;
    virtual void reassemble() = 0;

    // Channel button `channel`: its tooltip and the keyboard focus.
    virtual void setChannelToolTip(int channel, const QString& tip) = 0;
    virtual void focusChannelButton(int channel) = 0;

    // The control box (Frame3): caption, step lines (List7), program names (List9), the selected step
    // row and the elapsed seconds (Text9); shown over the other panels, or hidden.
    virtual void setControlBoxTitle(const QString& title) = 0;
    virtual void setSteps(const QStringList& steps) = 0;
    virtual void setProgramNames(const QStringList& names) = 0;
    virtual void selectStepRow(int row) = 0;
    virtual void setElapsedText(const QString& text) = 0;
    virtual void showControlBox() = 0;
    virtual void hideControlBox() = 0;

    // The main window's input lock: false while a control box is open.
    virtual void setMainControlsEnabled(bool enabled) = 0;

    // A message that does not wait for the operator (the run goes on behind it).
    virtual void showNotice(const QString& title, const QString& text) = 0;
};

} // namespace halvex

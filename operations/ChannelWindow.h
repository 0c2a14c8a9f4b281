// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "database/ProgramOptions.h"
#include "persistence/ChannelFiles.h"
#include "reporting/RunLog.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace halvex {

// The channel editor as the operator has it at one moment, read in one go: the option fields, the client
// panel and the selection lists as a channel's option file keeps them (the notes with their line breaks
// as CR LF, as files, mail and the log take them), the Apply list's entries as it shows them, the
// captions the run log names the fields by, and whether a control box is open.
struct OperatorEditor {
    ChannelOptions fields;
    QStringList applyPatternNames; // Combo2's entries
    RunLogCaptions captions;
    bool controlBoxVisible = false;
};

// What the channel operations read from the window, as plain values at the moment they ask. The main
// window answers from its widgets; tests answer from plain fields.
class OperatorFields {
public:
    virtual ~OperatorFields() = default;
    virtual OperatorEditor editor() const = 0;
    // The control box: the selected row of the step list (List7, -1 for none) and the elapsed seconds
    // field (Text9) as typed.
    virtual int selectedStepRow() const = 0;
    virtual QString elapsedText() const = 0;
};

// The control box (Frame3) of an opened channel: caption, step lines (List7), program names (List9), the
// selected step row and the elapsed seconds (Text9).
struct ControlBoxView {
    QString title;
    QStringList steps;
    QStringList programs;
    int selectedRow = 0;
    QString elapsed;
};

// What a channel load leaves in the window, shown at once: the editor (from which the window rebuilds
// the step list and total when a box opens), the client panel's caption, a new tooltip of the channel's
// button, and the box opened over the locked window, or closed with the window unlocked.
struct ChannelLoadView {
    int channel = 0;
    ChannelOptions editor;
    QString clientTitle;
    std::optional<QString> toolTip;
    std::optional<ControlBoxView> box;
};

// What the channel operations show in the main window.
class ChannelWindow {
public:
    virtual ~ChannelWindow() = default;
    // Puts option texts back into the option controls (the fallbacks of empty fields), before events
    // run.
    virtual void showOptions(const ProgramOptions& options) = 0;
    // The end of a channel load.
    virtual void showLoadedChannel(const ChannelLoadView& view) = 0;

    // Empties the client panel's fields and the selection (and reassembles: a total of 0).
    virtual void clearClient() = 0;
    // The notes field (Text6), emptied once they have been mailed.
    virtual void setNotes(const QString& text) = 0;
    // Channel button `channel`: its tooltip and the keyboard focus.
    virtual void setChannelToolTip(int channel, const QString& tip) = 0;
    virtual void focusChannelButton(int channel) = 0;
    // Hides the control box and unlocks the main window's controls.
    virtual void hideControlBox() = 0;

    // A message that does not wait for the operator (the run goes on behind it).
    virtual void showNotice(const QString& title, const QString& text) = 0;
};

} // namespace halvex

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "operations/ChannelToolTips.h"
#include "operations/ChannelWindow.h"
#include "reporting/RunLog.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace halvex {

class ChannelEngine;
class Clock;
class Dialogs;
class LanguageTable;
class MailService;

// The operator's road from a channel button to a running generator: a click loads the selection and
// options onto the channel and opens its control box; the box's buttons start, pause, hold, stop, erase
// and close it; "Send Email" mails the notes. Each operation here is the one place that owns its order
// of steps: channel files, e-mail report, run log, generator commands and the window's lock. The window
// is reached only through what it shows (ChannelWindow), what the operator typed (OperatorFields) and
// its messages (Dialogs).
class ChannelOperations {
public:
    struct Services {
        Dialogs& dialogs;
        MailService& mail;
        const Clock& clock;
        std::function<void()> letEventsRun;
    };

    ChannelOperations(ChannelEngine& engine, ChannelWindow& window, const OperatorFields& fields,
                      const LanguageTable& texts, Services services, QString workingFolder);

    // The click on channel button `channel` (0 to 126).
    void LoadChannel(int channel);

    // The control box's buttons, all on the open channel; each does nothing while no box is open.
    void Start();
    void Pause();
    void Hold();
    void Stop();
    void EraseChannel();
    void CloseControlBox();
    // A double-click on the step list: the selected row's step runs next, from its beginning.
    void JumpToSelectedStep();
    // The elapsed seconds field lost the focus.
    void ElapsedLeft();
    // "Send Email" of the client panel: the notes go to the e-mail addresses.
    void SendEmail();

    // Hands a report body to the e-mail sender for the addresses of the e-mail field (or `emails`);
    // refused addresses are shown in a notice.
    void MailReport(const QStringList& body);
    void MailReport(const QStringList& body, const QString& emails);

    // Rewrites ChannelData.txt from every channel's names and e-mail addresses. A failure is logged;
    // false tells the caller that the names are not kept.
    [[nodiscard]] bool SaveChannelData();

    // What the channel buttons' tooltips stand for; start-up and a language load change them too.
    ChannelToolTips& toolTips() { return toolTips_; }

private:
    void LogRun(RunLogKind kind, int channel, const OperatorEditor& editor);
    // Saves the channel data and tells the operator when the names and addresses are not kept.
    void SaveChannelDataOrTell();
    int openChannel() const;

    ChannelEngine& engine_;
    ChannelWindow& window_;
    const OperatorFields& fields_;
    const LanguageTable& texts_;
    Services services_;
    QString folder_;
    QStringList openPrograms_; // the program names the open channel's box shows (List9)
    ChannelToolTips toolTips_;
};

} // namespace halvex

#pragma once

#include "reporting/RunLog.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

namespace halvex {

class ChannelEngine;
class Clock;
class Dialogs;
class LanguageTable;
class MailService;
class MainWindow;

// The operator's road from the main window to a running generator: a click on a channel button loads
// the selection and options onto the channel and opens its control box; the box's buttons start,
// pause, hold, stop, erase and close it; "Send Email" mails the notes. Each operation runs its steps in
// their order: channel files, e-mail report, run log, generator commands and the window's lock.
class ChannelController : public QObject {
    Q_OBJECT
public:
    struct Services {
        Dialogs& dialogs;
        MailService& mail;
        const Clock& clock;
        std::function<void()> letEventsRun;
    };

    ChannelController(ChannelEngine& engine, MainWindow& window, const LanguageTable& texts,
                      Services services, QString workingFolder);

    // The click on channel button `channel` (0 to 126).
    void LoadChannel(int channel);

    void Start();
    void Pause();
    void Hold();
    void Stop();
    void EraseChannel();
    void CloseControlBox();
    void JumpToSelectedStep();
    void ElapsedLeft();
    void SendEmailClicked();

    // Hands EmailBody to the e-mail sender for the addresses of the e-mail field.
    void SendEmailReport(const QStringList& body);

    // Rewrites ChannelData.txt from every channel's names and e-mail addresses.
    void SaveChannelData();

    // The default tooltip of a channel button (DefaultControlToolTipText).
    QString DefaultToolTip() const;

private:
    void WriteRunLog(RunLogKind kind, int channel);
    int OpenChannel() const;

    ChannelEngine& engine_;
    MainWindow& window_;
    const LanguageTable& texts_;
    Services services_;
    QString folder_;
};

} // namespace halvex

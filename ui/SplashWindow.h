// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QTimer>
#include <QWidget>

class QLabel;

namespace halvex {

// The splash window (frmSplash1), shown while the program loads and unloads. It never blocks: the
// program goes on working while it is up. Whenever it is shown, its version label reads "v" and the
// version text.
class SplashWindow : public QWidget {
    Q_OBJECT
public:
    // A window of its own (its Label1 and Label2 are names the main window uses as well).
    SplashWindow();

    // Puts `status` into the status label (Label1), the version into Label2, and shows the window centred
    // on the screen. It is drawn with the next pending events, or at once through PaintNow().
    //
    // The search gives a status for every port, far faster than a screen shows them, and on a display
    // server every drawing waits for the server. So a window already up takes a new status at most once
    // a frame (FrameMs): one that comes sooner waits for the frame's end, when the label takes the last
    // status given (with the next pending events, or at once through PaintNow()).
    void ShowStatus(const QString& status);
    static constexpr int FrameMs = 16;
    // Draws the window now, for a caller whose next work holds up the window thread (Quit, the driver
    // installer) and would leave it undrawn. Waits briefly for the window system to put a window just
    // shown on the screen; lets no operator input through meanwhile.
    void PaintNow();

    // What the status label shows.
    QString statusText() const;
    QString versionText() const;

private:
    void TakeStatus(const QString& status);

    QLabel* status_;
    QLabel* version_;
    QElapsedTimer shown_; // since the label last took a status
    QTimer frameEnd_;     // a status waits for it
    QString waiting_;
};

} // namespace halvex

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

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
    void ShowStatus(const QString& status);
    // Draws the window now, for a caller whose next work holds up the window thread (Quit, the driver
    // installer) and would leave it undrawn. Waits briefly for the window system to put a window just
    // shown on the screen; lets no operator input through meanwhile.
    void PaintNow();

    QString statusText() const;
    QString versionText() const;

private:
    QLabel* status_;
    QLabel* version_;
};

} // namespace halvex

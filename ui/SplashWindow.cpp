// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/SplashWindow.h"

#include "support/ProgramInfo.h"
#include "ui/Accessibility.h"
#include "ui/FormBuilder.h"
#include "ui/Pictures.h"
#include "ui/Twips.h"
#include "ui/WidgetColours.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QThread>
#include <QWindow>

#include <algorithm>

namespace halvex {

namespace {

// Builds a frameless window of fixed size from a table of controls and refreshes two of its labels
// each time it is shown. The constructor picks out Image1, Label1 and Label2 by name, so those
// names must stay in the table. ShowStatus() sets the texts, fits the version label and shows the
// window; PaintNow() belongs after it, as it can only wait for a window that already has a native
// handle.
constexpr FontSpec NoticeFont{Face::Arial, 9.75, true};

const ControlSpec Controls[] = {
    {Kind::Label, "lblProductName", 960, 480, 6255, 1095, "Halvex!", {Face::Arial, 48, true}},
    {Kind::Label, "Label2", 4920, 1200, 1335, 375, "", {Face::Arial, 18, true}},
    {Kind::Label, "lblMaker", 2040, 2040, 5295, 435, "Written and maintained by the Halvex developers.",
     NoticeFont},
    {Kind::Picture, "Image1", 360, 2520, 2550, 2100},
    {Kind::Label, "lblThanks", 4560, 3120, 2775, 2295,
     "Thanks to everyone who tested the program, reported faults and translated its texts.", NoticeFont},
    {Kind::Label, "Label1", 600, 6240, 6615, 495, "", {Face::Arial, 18, true}},
};

} // namespace

SplashWindow::SplashWindow() : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint) {
    InstallAccessibility();
    setObjectName(QStringLiteral("frmSplash1"));
    setWindowIcon(ProgramIcon());
    SetBackground(this, colours::White);
    setFixedSize(Px(7650), Px(6915));
    // The fixed dialog border, drawn under the window's contents.
    auto* border = new QFrame(this);
    border->setFrameShape(QFrame::Box);
    border->setGeometry(rect());
    BuildControls(this, Controls);
    Control<QLabel>(this, "Image1")->setPixmap(SplashPicture());
    status_ = Control<QLabel>(this, "Label1");
    status_->setAlignment(Qt::AlignCenter);
    status_->setWordWrap(false);
    // The window has no title bar; a screen reader names it by the product name it shows.
    setAccessibleName(Control<QLabel>(this, "lblProductName")->text());
    version_ = Control<QLabel>(this, "Label2");
    version_->setWordWrap(false);
    frameEnd_.setSingleShot(true);
    frameEnd_.callOnTimeout(this, [this] { TakeStatus(waiting_); });
}

void SplashWindow::ShowStatus(const QString& status) {
    if (isVisible() && shown_.isValid() && shown_.elapsed() < FrameMs) {
        waiting_ = status;
        if (!frameEnd_.isActive())
            frameEnd_.start(int(std::max<qint64>(0, FrameMs - shown_.elapsed())));
        return;
    }
    TakeStatus(status);
    // The search shows a status for every port: a splash already up only changes its text.
    if (isVisible())
        return;
    version_->setText(QStringLiteral("v") + VersionText());
    // The version is longer than the place the layout gives it. It grows to its text and stands right
    // under the product name, ending at the window's right margin, where it covers neither the name nor
    // the notice below.
    version_->adjustSize();
    const int width = std::max(Px(1335), version_->width());
    version_->setGeometry(this->width() - Px(240) - width, Px(1560), width, Px(375));
    version_->setAlignment(Qt::AlignRight | Qt::AlignTop);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
    raise();
}

void SplashWindow::TakeStatus(const QString& status) {
    frameEnd_.stop();
    status_->setText(status);
    shown_.start();
}

void SplashWindow::PaintNow() {
    if (frameEnd_.isActive())
        TakeStatus(waiting_);
    constexpr int ExposeWaitMs = 500;
    QElapsedTimer waited;
    waited.start();
    const QWindow* window = windowHandle();
    while (window && !window->isExposed() && waited.elapsed() < ExposeWaitMs) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        if (!window->isExposed())
            QThread::msleep(5);
    }
    repaint();
}

QString SplashWindow::statusText() const {
    return status_->text();
}

QString SplashWindow::versionText() const {
    return version_->text();
}

} // namespace halvex

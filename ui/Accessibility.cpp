// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Accessibility.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QDialog>
#include <QMainWindow>

namespace halvex {

namespace {

// A plain widget of the program that is a window of its own (the channel identifier, the custom entry,
// the bank overview, the splash window): Qt would call it a filler.
bool IsOwnWindow(const QString& className, QObject* object) {
    auto* w = qobject_cast<QWidget*>(object);
    if (!w || !w->isWindow() || !className.startsWith(QLatin1String("halvex::")))
        return false;
    // Qt has interfaces of its own for main windows and dialogs; false leaves them to it.
    if (qobject_cast<QMainWindow*>(w) || qobject_cast<QDialog*>(w))
        return false;
    // isWindow() holds for popups, tool windows and tooltips too, so the type is compared whole
    // and just these two kinds pass.
    return w->windowType() == Qt::Window || w->windowType() == Qt::SplashScreen;
}

// The widget's own actions (the focus) come with it.
class AccessibleFlag : public QAccessibleWidget {
public:
    explicit AccessibleFlag(FlagButton* flag) : QAccessibleWidget(flag, QAccessible::Button) {}
    QStringList actionNames() const override {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& name) override {
        if (name == pressAction())
            static_cast<FlagButton*>(widget())->press();
        else
            QAccessibleWidget::doAction(name);
    }
};

// Read as a check box, the toggle that Orca and other readers announce as checked or not; pressing or
// toggling it from the reader clicks it, as the mouse or Space does.
class AccessibleToggle : public QAccessibleWidget {
public:
    explicit AccessibleToggle(ToggleButton* b) : QAccessibleWidget(b, QAccessible::CheckBox) {}
    ToggleButton* button() const { return static_cast<ToggleButton*>(widget()); }
    QString text(QAccessible::Text t) const override {
        // A name set by setAccessibleName() wins; otherwise the caption serves, without its
        // mnemonic mark: "Pa&use" is read as "Pause".
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return button()->text().remove(u'&');
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = true;
        s.checked = button()->isOn();
        return s;
    }
    QStringList actionNames() const override {
        return QStringList{pressAction(), toggleAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& name) override {
        // Leaves the state alone: a click only asks for the change, and the reader hears of it
        // when setOn() is called.
        if (name == pressAction() || name == toggleAction())
            button()->click();
        else
            QAccessibleWidget::doAction(name);
    }
};

class AccessibleAnnouncer : public QAccessibleWidget {
public:
    explicit AccessibleAnnouncer(Announcer* a) : QAccessibleWidget(a, QAccessible::Notification) {}
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name)
            return static_cast<Announcer*>(widget())->sentence();
        return QAccessibleWidget::text(t);
    }
};

// Qt calls this with the object's class name and then with those of its base classes until an
// interface comes back, so a class derived from FlagButton is found too. Null passes the object on
// to Qt's own interfaces. Qt owns what is returned. The casts to the program's classes rest on the
// name just compared.
QAccessibleInterface* Interface(const QString& className, QObject* object) {
    if (className == QLatin1String("halvex::FlagButton"))
        return new AccessibleFlag(static_cast<FlagButton*>(object));
    if (className == QLatin1String("halvex::ToggleButton"))
        return new AccessibleToggle(static_cast<ToggleButton*>(object));
    if (className == QLatin1String("halvex::Announcer"))
        return new AccessibleAnnouncer(static_cast<Announcer*>(object));
    if (className == QLatin1String("halvex::ProgramGraphView"))
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Graphic);
    if (IsOwnWindow(className, object))
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    return nullptr;
}

} // namespace

void InstallAccessibility() {
    static bool installed = false;
    // A call made before the application exists does not count as installed, so a later
    // constructor can still do it.
    if (installed || !QApplication::instance())
        return;
    installed = true;
    QAccessible::installFactory(Interface);
}

void SendNameChanged(QWidget* control) {
    QAccessibleEvent event(control, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

void SendDescriptionChanged(QWidget* control) {
    QAccessibleEvent event(control, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&event);
}

void SetToolTipText(QWidget* control, const QString& tip) {
    if (control->toolTip() == tip)
        return;
    control->setToolTip(tip);
    // Qt gives the tooltip as the description only while no accessible description is set; with
    // one, what the reader hears has not changed.
    if (control->accessibleDescription().isEmpty())
        SendDescriptionChanged(control);
}

void SetCaptionText(QLabel* caption, const QString& text) {
    caption->setText(text);
    QWidget* named = caption->buddy();
    if (!named)
        return;
    // setAccessibleName() sends the name event itself, so a list needs no further call. A control
    // with an accessible name of its own is not read by its caption, so there is nothing to
    // announce.
    if (qobject_cast<QAbstractItemView*>(named))
        named->setAccessibleName(text);
    else if (named->accessibleName().isEmpty())
        SendNameChanged(named);
}

FlagButton::FlagButton(QWidget* parent) : QLabel(parent) {
    InstallAccessibility();
}

ToggleButton::ToggleButton(QWidget* parent) : CaptionButton(parent) {
    InstallAccessibility();
}

void ToggleButton::setOn(bool on) {
    if (on == on_)
        return;
    // Stored before the event goes out, because the reader may ask for the state at once. The
    // event's checked flag tells which state changed, not its new value: setOn(false) on a button
    // that is on sends checked = true as well.
    on_ = on;
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
}

Announcer::Announcer(QWidget* parent) : QWidget(parent) {
    InstallAccessibility();
    // No control name: it is no control of the forms, and no language file or setting names it.
    setGeometry(0, 0, 0, 0);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Announcer::say(const QString& sentence) {
    // Stored first, since the reader gets it as the object's name when the notification reappears.
    sentence_ = sentence;
    SendNameChanged(this);
    // There is no test for an unchanged sentence, so the same one said twice appears twice. While
    // the widget is not visible, as in a hidden window, the sentence is kept and the name event
    // sent, but nothing appears.
    if (isVisible()) {
        hide();
        show();
    }
}

} // namespace halvex

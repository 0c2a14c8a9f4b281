// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/EventHooks.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QShortcut>
#include <QWidget>

namespace halvex {

namespace {

// Lets code react to events of existing widgets without subclassing them. For focus, click and key
// events, the functions create a small filter object that installs itself on the widget and runs
// the stored action when a matching event arrives; Esc goes through a QShortcut instead. A filter
// is a child of the widget it watches, so it needs no owner and goes when the widget goes.
// OnEditedFieldLeft and CaptionOf are built on the plainer OnFocusLost and OnClick.
class Hook : public QObject {
public:
    Hook(QWidget* widget, QEvent::Type type, std::function<void()> action)
        : QObject(widget), type_(type), action_(std::move(action)) {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != type_)
            return false;
        if (type_ == QEvent::FocusOut) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            // Another window or a popup took the focus and may give it back, so the event passes
            // on without the action.
            if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
                return false;
        } else if (type_ == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Space)
                return false;
            action_();
            // The key counts as used: neither the widget nor its parents get it after the action.
            return true;
        } else if (type_ == QEvent::MouseButtonRelease) {
            if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
                return false;
        }
        action_();
        // The action runs before the widget handles the event itself; false lets that handling
        // still follow.
        return false;
    }

private:
    QEvent::Type type_;
    std::function<void()> action_;
};

class ReturnHook : public QObject {
public:
    ReturnHook(QAbstractItemView* view, std::function<void(const QModelIndex&)> action)
        : QObject(view), view_(view), action_(std::move(action)) {
        view->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        const QModelIndex current = view_->currentIndex();
        // With no current row, as in an empty list, the key goes on to the view instead of running
        // the action.
        if (!current.isValid())
            return false;
        action_(current);
        return true;
    }

private:
    QAbstractItemView* view_;
    std::function<void(const QModelIndex&)> action_;
};

} // namespace

void OnFocusLost(QWidget* widget, std::function<void()> action) {
    new Hook(widget, QEvent::FocusOut, std::move(action));
}

void OnEditedFieldLeft(QLineEdit* field, std::function<void()> action) {
    // QLineEdit counts as modified only what the operator did; every setText() clears the mark.
    OnFocusLost(field, [field, action = std::move(action)] {
        if (!field->isModified())
            return;
        // Cleared before the action, so a focus change made by the action cannot run it again.
        // Type "5" and press Tab: the action runs once; tabbing through again finds the mark clear
        // and does nothing.
        field->setModified(false);
        action();
    });
}

void OnClick(QWidget* widget, std::function<void()> action) {
    new Hook(widget, QEvent::MouseButtonRelease, std::move(action));
}

void OnKeyClick(QWidget* widget, std::function<void()> action) {
    new Hook(widget, QEvent::KeyPress, std::move(action));
}

void OnReturn(QAbstractItemView* view, std::function<void(const QModelIndex&)> action) {
    new ReturnHook(view, std::move(action));
}

void OnEscape(QWidget* scope, std::function<void()> action) {
    // A shortcut, so that Esc works from every control inside, whatever that control does with its keys.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), scope);
    // The default context would catch Esc anywhere in the window; this one needs the focus on
    // `scope` or a child of it.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(escape, &QShortcut::activated, scope, std::move(action));
}

void CaptionOf(QAbstractButton* button, QLabel* caption) {
    // A screen reader names a control by the label whose buddy it is.
    caption->setBuddy(button);
    // A locked box's caption is locked with it and gets no click.
    OnClick(caption, [button] {
        // click() does not move the focus, so it is set first, as a real mouse click would do.
        button->setFocus(Qt::MouseFocusReason);
        button->click();
    });
}

} // namespace halvex

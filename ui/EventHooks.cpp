#include "ui/EventHooks.h"

#include <QEvent>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QWidget>

namespace halvex {

namespace {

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
            if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
                return false;
        } else if (type_ == QEvent::MouseButtonRelease) {
            if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
                return false;
        }
        action_();
        return false;
    }

private:
    QEvent::Type type_;
    std::function<void()> action_;
};

} // namespace

void OnFocusLost(QWidget* widget, std::function<void()> action) {
    new Hook(widget, QEvent::FocusOut, std::move(action));
}

void OnClick(QWidget* widget, std::function<void()> action) {
    new Hook(widget, QEvent::MouseButtonRelease, std::move(action));
}

} // namespace halvex

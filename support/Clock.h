#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace halvex {

// Date and time as the operator's system writes them. The program asks a Clock so tests can fix it.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    // The operating system's short date format and long time format.
    virtual QString shortDate(const QDateTime& at) const = 0;
    virtual QString longTime(const QDateTime& at) const = 0;
};

class SystemClock : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
    QString shortDate(const QDateTime& at) const override {
        return QLocale::system().toString(at.date(), QLocale::ShortFormat);
    }
    QString longTime(const QDateTime& at) const override {
        return QLocale::system().toString(at.time(), QLocale::LongFormat);
    }
};

// A clock that always says the same time, with fixed texts.
class FixedClock : public Clock {
public:
    FixedClock(QDateTime at, QString date, QString time)
        : at_(std::move(at)), date_(std::move(date)), time_(std::move(time)) {}
    QDateTime now() const override { return at_; }
    QString shortDate(const QDateTime&) const override { return date_; }
    QString longTime(const QDateTime&) const override { return time_; }

private:
    QDateTime at_;
    QString date_;
    QString time_;
};

} // namespace halvex

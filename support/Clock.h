// SPDX-License-Identifier: GPL-3.0-or-later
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

// A time format (QLocale's format letters) with its zone fields ("t") taken out, together with the
// blanks, comma or brackets that only set the zone apart: "h:mm:ss AP t" -> "h:mm:ss AP",
// "H:mm:ss (t)" -> "H:mm:ss", "t HH:mm:ss" -> "HH:mm:ss". Quoted text stays as it is.
QString TimeFormatWithoutZone(const QString& format);

// The real clock. Times are written in the long time format of the system's locale without its time
// zone: a desktop shows hours, minutes and seconds (and the AM/PM mark where the locale has one) but
// not the zone that Qt's long format adds.
class SystemClock : public Clock {
public:
    explicit SystemClock(QLocale locale = QLocale::system());
    QDateTime now() const override;
    QString shortDate(const QDateTime& at) const override;
    QString longTime(const QDateTime& at) const override;

private:
    QLocale locale_;
    QString timeFormat_;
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

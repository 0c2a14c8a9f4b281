// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/Clock.h"

#include <QTimeZone>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace halvex {
namespace {

// 7:35:19 PM in New York, whose zone name ("EST") Qt's long time format would append.
const QDateTime kEvening(QDate(2026, 12, 23), QTime(19, 35, 19), QTimeZone("America/New_York"));

TEST(SystemClock, WritesTheLongTimeOfItsLocaleWithoutTheZone) {
    const struct {
        const char* locale;
        const char* time;
    } cases[] = {
        {"en_US", "7:35:19 PM"},         {"de_DE", "19:35:19"},
        {"ca_ES", "19:35:19"},           // the zone stood in brackets
        {"zh_CN", "19:35:19"},           // the zone came first
        {"fr_CA", "19 h 35 min 19 s"},   // quoted words stay
        {"ko_KR", "오후 7시 35분 19초"}, // AM/PM mark first
    };
    for (const auto& c : cases) {
        const SystemClock clock{QLocale(QString::fromLatin1(c.locale))};
        EXPECT_EQ(clock.longTime(kEvening), QString::fromUtf8(c.time)) << c.locale;
    }
    EXPECT_EQ(SystemClock(QLocale("en_US")).shortDate(kEvening), "12/23/26");
}

TEST(SystemClock, TakesOnlyTheZoneOutOfATimeFormat) {
    const struct {
        const char* format;
        const char* without;
    } cases[] = {
        {"h:mm:ss AP, t", "h:mm:ss AP"},
        {"APh:mm:ss [t]", "APh:mm:ss"},
        {"HH:mm:ss 'Uhr (t)' t", "HH:mm:ss 'Uhr (t)'"}, // quoted letters are text, not fields
        {"HH 'h' mm 'min' ss 's' (t)", "HH 'h' mm 'min' ss 's'"},
        {"'it''s' h:mm t", "'it''s' h:mm"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TimeFormatWithoutZone(QString::fromLatin1(c.format)), QString::fromLatin1(c.without))
            << c.format;
}

// No locale's time text keeps a trace of the zone: not its name, nor an empty bracket or a dangling
// separator around where it stood.
TEST(SystemClock, NoLocaleKeepsTheZoneOrItsSeparators) {
    const bool hadZone = qEnvironmentVariableIsSet("TZ");
    const QByteArray oldZone = qgetenv("TZ");
    qputenv("TZ", "Asia/Kolkata"); // "IST", which no locale writes for anything else
    tzset();
    int seen = 0;
    for (const QLocale& locale :
         QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory)) {
        const QString time = SystemClock(locale).longTime(kEvening);
        SCOPED_TRACE(locale.name().toStdString() + ": " + time.toStdString());
        EXPECT_FALSE(time.contains(QStringLiteral("IST")));
        EXPECT_FALSE(time.contains(QStringLiteral("()")) || time.contains(QStringLiteral("[]")));
        ASSERT_FALSE(time.isEmpty());
        EXPECT_FALSE(time.front().isSpace() || time.back().isSpace() || time.back() == u',');
        EXPECT_TRUE(time.contains(locale.toString(35)) && time.contains(locale.toString(19)));
        ++seen;
    }
    EXPECT_GT(seen, 100);
    if (hadZone)
        qputenv("TZ", oldZone);
    else
        qunsetenv("TZ");
    tzset();
}

} // namespace
} // namespace halvex

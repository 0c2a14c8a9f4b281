// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "database/FrequencyDatabase.h"
#include "i18n/LanguageTable.h"
#include "support/Dialogs.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <deque>
#include <functional>

namespace halvex::test {

// Dialogs with a script: every message the code shows must be the next one expected; anything else,
// or an expected message that never came, fails the test.
class ScriptedDialogs : public Dialogs {
public:
    ~ScriptedDialogs() override {
        for (const Expected& e : expected_)
            ADD_FAILURE() << "expected message never shown: " << e.describe.toStdString();
    }

    void expectTell(const QString& text, const QString& title) {
        expected_.push_back({text + QStringLiteral(" | ") + title,
                             [=](const QString& t, const QString& ti) { return t == text && ti == title; }});
    }
    void expectTellMatching(const QString& describe,
                            std::function<bool(const QString&, const QString&)> match) {
        expected_.push_back({describe, std::move(match)});
    }

    void tell(const QString& text, const QString& title) override {
        told.append(text);
        if (expected_.empty()) {
            ADD_FAILURE() << "unexpected message: " << text.toStdString() << " | " << title.toStdString();
            return;
        }
        const Expected e = expected_.front();
        expected_.pop_front();
        EXPECT_TRUE(e.match(text, title)) << "message: " << text.toStdString() << " | " << title.toStdString()
                                          << "\nexpected: " << e.describe.toStdString();
    }
    bool ask(const QString& text, const QString& title) override {
        ADD_FAILURE() << "unexpected question: " << text.toStdString() << " | " << title.toStdString();
        return false;
    }

    QStringList told;

private:
    struct Expected {
        QString describe;
        std::function<bool(const QString&, const QString&)> match;
    };
    std::deque<Expected> expected_;
};

// The English texts the database core uses.
inline LanguageTable EnglishTable() {
    LanguageTable table;
    table.setText(u"MSG6", QStringLiteral("Database Entries"));
    table.setText(u"MSG7", QStringLiteral("Total Run Time"));
    table.setText(u"MSG8", QStringLiteral("minutes"));
    table.setText(u"MSGBOX3TEXT", QStringLiteral("has the invalid line"));
    table.setText(u"MSGBOX3TITLE", QStringLiteral("Error in Database"));
    return table;
}

// Writes the lines as a catalogue file does: Windows-1252 bytes (Latin-1 here), CR LF after each.
inline void WriteCatalogue(const QString& path, const QStringList& lines) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    for (const QString& line : lines)
        file.write(line.toLatin1() + "\r\n");
}

// A database row made the way the loader makes one from a raw line without quotes or asterisks.
inline FrequencySet MakeSet(const QString& name, const QString& category, const QString& frequencies,
                            const QString& dwell = QStringLiteral("180"), const QString& description = {},
                            const QString& note = {}) {
    FrequencySet set;
    set.name = name;
    set.category = category;
    set.description = description;
    set.frequencies = frequencies;
    set.note = note;
    set.dwell = dwell;
    set.line =
        QStringList{name, category, QString(), description, u'"' + frequencies + u'"', note, QString(), dwell}
            .join(u',');
    return set;
}

// Appends the row the loader makes of `set.line`, which must give back the set's own fields as the
// loader keeps them (no trailing commas of the frequencies, "180" for an empty dwell).
inline void AppendSet(FrequencyDatabase& database, const FrequencySet& set) {
    ASSERT_TRUE(database.appendLine(set.line)) << set.line.toStdString();
    FrequencySet kept = set;
    while (kept.frequencies.endsWith(u','))
        kept.frequencies.chop(1);
    if (kept.dwell.isEmpty())
        kept.dwell = QStringLiteral("180");
    EXPECT_EQ(*database.row(database.count()), kept) << set.line.toStdString();
}

} // namespace halvex::test

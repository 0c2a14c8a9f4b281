// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "support/Dialogs.h"

#include <QString>

#include <gtest/gtest.h>

#include <deque>

namespace halvex::test {

// Dialogs that follow a script: each message or question must be the next one expected, with its text
// and title; anything else fails the test, and so does an expected dialog that never came.
class ScriptedDialogs : public Dialogs {
public:
    ~ScriptedDialogs() override {
        for (const Expected& e : script_)
            ADD_FAILURE() << "expected dialog never shown: " << e.title.toStdString() << " | "
                          << e.text.toStdString();
    }

    void expectTell(const QString& text, const QString& title) {
        script_.push_back({false, text, title, true});
    }
    // A message whose text begins so; the rest (a reason the system words) may be anything.
    void expectTellStartingWith(const QString& start, const QString& title) {
        script_.push_back({false, start, title, true, true});
    }
    void expectAsk(const QString& text, const QString& title, bool answer) {
        script_.push_back({true, text, title, answer});
    }
    bool done() const { return script_.empty(); }

    void tell(const QString& text, const QString& title) override { Next(false, text, title); }
    bool ask(const QString& text, const QString& title) override { return Next(true, text, title); }

private:
    struct Expected {
        bool question;
        QString text;
        QString title;
        bool answer;
        bool startOnly = false;
    };

    bool Next(bool question, const QString& text, const QString& title) {
        const char* kind = question ? "question" : "message";
        if (script_.empty()) {
            ADD_FAILURE() << "unexpected " << kind << ": " << title.toStdString() << " | "
                          << text.toStdString();
            return false;
        }
        const Expected e = script_.front();
        script_.pop_front();
        EXPECT_EQ(e.question, question) << "a " << kind << " came where the script had the other kind";
        if (e.startOnly)
            EXPECT_TRUE(text.startsWith(e.text))
                << text.toStdString() << "\ndoes not begin with " << e.text.toStdString();
        else
            EXPECT_EQ(e.text, text);
        EXPECT_EQ(e.title, title);
        return e.answer;
    }

    std::deque<Expected> script_;
};

} // namespace halvex::test

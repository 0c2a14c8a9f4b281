// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "support/Dialogs.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <deque>
#include <functional>

namespace halvex::test {

// Answers Yes/No questions from a script and records every message; a question nobody scripted
// fails the test.
class ScriptedDialogs : public Dialogs {
public:
    void tell(const QString& text, const QString& title) override {
        told.append(title + u'|' + text);
        if (onTell)
            onTell(); // what happens while the message waits for its OK
    }
    bool ask(const QString& text, const QString& title) override {
        asked.append(title + u'|' + text);
        if (answers.empty()) {
            ADD_FAILURE() << "unexpected question: " << text.toStdString();
            return false;
        }
        const bool a = answers.front();
        answers.pop_front();
        return a;
    }
    std::deque<bool> answers;
    QStringList told, asked;
    std::function<void()> onTell;
};

} // namespace halvex::test

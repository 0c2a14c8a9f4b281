// SPDX-License-Identifier: GPL-3.0-or-later
#include "EnglishControlTexts.h"

#include "i18n/ControlKeys.h"
#include "i18n/LanguageList.h"
#include "i18n/LanguageLoader.h"
#include "i18n/LanguageTable.h"
#include "support/Dialogs.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <gtest/gtest.h>

namespace halvex {
namespace {

using test::EnglishControlTexts;
using test::EnglishText;

class NoDialogs : public Dialogs {
public:
    void tell(const QString& text, const QString&) override {
        ADD_FAILURE() << "told: " << text.toStdString();
    }
    bool ask(const QString& text, const QString&) override {
        ADD_FAILURE() << "asked: " << text.toStdString();
        return false;
    }
};

// A window shows these texts until a language file sets others, and a key the program did not know
// would never reach its control.
TEST(EnglishTexts, BuiltInTextOfEveryControlKeyIsTheEnglishOne) {
    QSet<QString> known;
    for (const EnglishText& e : EnglishControlTexts) {
        SCOPED_TRACE(e.key);
        const ControlKey* key = FindControlKey(QString::fromLatin1(e.key));
        ASSERT_NE(key, nullptr) << "the program does not know this key";
        EXPECT_STREQ(key->key, e.key) << "the English file spells the key this way";
        const QString builtIn = QString::fromUtf8(key->builtInText);
        EXPECT_TRUE(e.matches(builtIn)) << builtIn.toStdString();
        known.insert(QString::fromLatin1(e.key));
    }
    for (const ControlKey& key : ControlKeys())
        EXPECT_TRUE(known.contains(QString::fromLatin1(key.key))) << key.key << " is no control key";
}

// The English file, read by the loader as the English option does, gives every control its English text
// again: the way back after another language.
TEST(EnglishTexts, ShippedEnglishFileLoadsTheEnglishTextOfEveryControlKey) {
    LanguageTable table;
    NoDialogs dialogs;
    const LanguageLoad load = LoadLanguage(QFileInfo(QStringLiteral(HALVEX_SHIPPED_LANGUAGES)).absolutePath(),
                                           EnglishOption, table, dialogs);
    ASSERT_TRUE(load.listFound);
    ASSERT_TRUE(load.fileLoaded);

    QHash<QString, QString> loaded;
    for (const ControlText& t : load.controlTexts) {
        EXPECT_FALSE(loaded.contains(QString::fromLatin1(t.key->key))) << t.key->key << " set twice";
        loaded.insert(QString::fromLatin1(t.key->key), t.text);
    }
    for (const EnglishText& e : EnglishControlTexts) {
        SCOPED_TRACE(e.key);
        const auto it = loaded.constFind(QString::fromLatin1(e.key));
        ASSERT_NE(it, loaded.cend()) << "the English file lacks this key";
        EXPECT_TRUE(e.matches(*it)) << it->toStdString();
        // A text the program words itself reads the same from the file as built in, so that loading
        // English puts it back as it was at start.
        if (e.match != EnglishText::Exact) {
            EXPECT_EQ(*it, BuiltInText(QString::fromLatin1(e.key)));
        }
    }
}

} // namespace
} // namespace halvex

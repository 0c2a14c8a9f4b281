// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ScriptedDialogs.h"

#include "database/ApplyTable.h"
#include "engine/ChannelEngine.h"
#include "engine/SchedulerTimer.h"
#include "generator/GeneratorBank.h"
#include "i18n/LanguageTable.h"
#include "ui/MainWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace halvex::test {

// A small catalogue: two CAFL sets (one written in lower case), a BIO set, an ODD set that only the
// Custom box shows, a set of a code no box shows, and a KHZ set with 727 in its name.
inline const char* const SampleCatalogue = "\"Alpha Test\",CAFL,1,\"Desc A\",\"727,787\",Note A,,180\r\n"
                                           "\"Beta Test\",BIO,2,\"Desc B\",\"2728=1800,2780=60\",,,180\r\n"
                                           "\"Gamma\",cafl,3,\"Desc G\",\"1000\",,,60\r\n"
                                           "\"Delta\",ODD,4,\"Desc D\",\"333\",,,120\r\n"
                                           "\"Epsilon\",XYZ,5,\"Desc E\",\"444\",,,120\r\n"
                                           "\"Zeta 727\",KHZ,6,\"Desc Z\",\"5000\",,,180\r\n";

// The real main window, shown offscreen over a catalogue in a temporary folder, with an engine and its
// timer attached and English texts in the language table. The tests drive it as an operator would.
class WindowFixture : public ::testing::Test {
public:
    WindowFixture() {
        language.setText(u"MSG6", QStringLiteral("Database Entries"));
        language.setText(u"MSG7", QStringLiteral("Total Run Time"));
        language.setText(u"MSG8", QStringLiteral("minutes"));
        language.setText(u"MSGBOX11TEXT", QStringLiteral("Please use the 'Quit' button to exit."));
        language.setText(u"MSGBOX11TITLE", QStringLiteral("Error"));
        BuildApplyTable(apply);
    }

    void SetUp() override {
        WriteCatalogue(SampleCatalogue);
        window.setEngine(&engine);
        window.setSchedulerTimer(&timer);
        window.setBrowsing(&browsing); // the total in the English texts, set after the window was built
        browsing.ReloadDatabase();
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    void TearDown() override {
        window.UnloadWindow();
        window.setBrowsing(nullptr);
    }

    void WriteCatalogue(const char* text) {
        QFile file(folder.filePath(QStringLiteral("Frequencies.csv")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }

    template <class W = QWidget> W* find(const char* name) const {
        W* w = window.findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QString text(const char* label) const { return find<QLabel>(label)->text(); }

    void Click(const char* name) { QTest::mouseClick(find(name), Qt::LeftButton); }
    // A double-click as the window system delivers it: press, release, double-click, release.
    void DoubleClickRow(QAbstractItemView* view, int row) {
        const QPoint at = view->visualRect(view->model()->index(row, 0)).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, at);
    }
    void ClickRow(QAbstractItemView* view, int row) {
        const QRect r = view->visualRect(view->model()->index(row, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, r.center());
    }

    // Replaces the text of a field by typing, one key at a time.
    void TypeInto(const char* name, const QString& typed) {
        auto* field = find<QLineEdit>(name);
        field->setFocus(Qt::MouseFocusReason);
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, typed);
    }
    // The operator leaves the field with Tab.
    void Leave(const char* name) {
        QWidget* field = find(name);
        EXPECT_TRUE(field->hasFocus()) << name;
        QTest::keyClick(field, Qt::Key_Tab);
        EXPECT_FALSE(field->hasFocus()) << name;
    }

    // The names of the sets the database list shows, in list order.
    QStringList ListedNames() const {
        QStringList names;
        for (int row : browsing.browserList().viewRows)
            names.append(browsing.database().row(row)->name);
        EXPECT_EQ(find<QListView>("List1")->model()->rowCount(), browsing.browserList().lineCount());
        return names;
    }

    QTemporaryDir folder;
    LanguageTable language;
    ScriptedDialogs dialogs;
    ApplyTable apply;
    GeneratorBank bank;
    ChannelEngine engine{bank, apply};
    SchedulerTimer timer{engine};
    MainWindow window{language, dialogs};
    Browsing browsing{language, dialogs, window, folder.path()};
};

} // namespace halvex::test

// SPDX-License-Identifier: GPL-3.0-or-later
// The words around the program's own texts follow the chosen language too: the buttons of its message
// boxes, the Apply patterns' names, the gate label the refresh rate writes, the custom set window's
// buttons, and what Qt's own widgets say where Qt has a translation for the language.
#include "SessionFixture.h"

#include "i18n/LanguageList.h"
#include "i18n/LanguageTable.h"
#include "ui/AdvancedMenu.h"
#include "ui/LanguagePanel.h"
#include "ui/MessageBoxDialogs.h"
#include "ui/ProgramOptionsPanel.h"
#include "ui/QtTranslation.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

namespace halvex::test {
namespace {

using LanguageWords = SessionFixture;

// Goes through the application's list of windows, hidden ones included, and returns the first
// whose object name matches. It gives null when none does, so the caller has to check the result
// before using it.
QWidget* TopLevel(const char* name) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(name))
            return w;
    return nullptr;
}

// Clicks the language's radio button as the operator would, so the change takes the panel's own
// route rather than a direct call. The ASSERT leaves only this helper: a failed choice is
// recorded, but the calling test runs on.
void Choose(Session& session, int option) {
    QTest::mouseClick(
        session.window().languagePanel()->findChild<QRadioButton*>(QStringLiteral("Option%1").arg(option)),
        Qt::LeftButton);
    ASSERT_EQ(session.window().languagePanel()->selectedOption(), option);
}

TEST_F(LanguageWords, ThePatternsTheGateAndTheCustomSetButtonsSpeakTheChosenLanguage) {
    auto session = MakeSession();
    MainWindow& window = session->window();
    // The gate label names half the refresh rate, so 10 must show as 5 Hz in each language below.
    // A rate other than 8, which gives 4 Hz, shows that the number comes from the field.
    window.advancedMenu()->refreshRateField()->setText(QStringLiteral("10"));
    window.ApplyRefreshRate();
    QComboBox* apply = window.optionsPanel()->applyList();
    // A row other than the first, so that a refill of the list that loses the selection is noticed
    // after each change of language.
    apply->setCurrentIndex(7);
    // The custom set window is opened before any language is chosen. The loop therefore checks
    // that a window already open changes its words, not merely that a new one starts with the
    // right ones.
    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
    QWidget* entry = TopLevel("ManualEntry");
    ASSERT_TRUE(entry);

    struct Case {
        int option;
        const char* pattern0;
        const char* pattern7;
        const char* gate;
        const char* write;
        const char* cancel;
    };
    // English comes last on purpose: after French and German its words have to be put back,
    // whereas in first place they could simply have been left from the start.
    const Case cases[] = {
        {5, "Fréquences directes", "Harmoniques d'octave, 2 étapes", "Porte 5 Hz", "Écrire dans le fichier",
         "Annuler"},
        {10, "Frequenzen direkt", "Oktavharmonische, 2 Stufen", "5-Hz-Taktung", "In Datei schreiben",
         "Abbrechen"},
        {4, "Frequencies Directly", "Octal Harmonics 2 Stage Wobble", "5 Hz Gate.", "Write To File",
         "Cancel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        Choose(*session, c.option);
        // Checked before the rows are read: a language change must neither drop patterns nor
        // append a second set to the 28.
        ASSERT_EQ(apply->count(), 28);
        EXPECT_EQ(apply->itemText(0), QString::fromUtf8(c.pattern0));
        EXPECT_EQ(apply->itemText(7), QString::fromUtf8(c.pattern7));
        EXPECT_EQ(apply->currentIndex(), 7) << "the chosen pattern changed with the language";
        EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("Label47"))->text(), QString::fromUtf8(c.gate));
        EXPECT_EQ(entry->findChild<QPushButton*>(QStringLiteral("Command5"))->text(),
                  QString::fromUtf8(c.write));
        EXPECT_EQ(entry->findChild<QPushButton*>(QStringLiteral("Command6"))->text(),
                  QString::fromUtf8(c.cancel));
    }
}

TEST_F(LanguageWords, AFileWithoutTheNewKeysKeepsTheEnglishWords) {
    // A French file of an earlier version: it knows the captions, not the words added since.
    ASSERT_EQ(
        WriteTextLines(dir.filePath("Languages/French.txt"),
                       {QStringLiteral("Label8.Caption = \"Effet\""), QStringLiteral("MSG15 = \"Canal\"")}),
        FileError::None);
    auto session = MakeSession();
    MainWindow& window = session->window();
    window.advancedMenu()->refreshRateField()->setText(QStringLiteral("8"));
    window.ApplyRefreshRate();
    Choose(*session, 5);
    // This caption is in the short file, so it proves that the file was loaded. Without it the
    // English words expected below would also pass if the language had never changed.
    EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("Label8"))->text(), "Effet")
        << "the file was not read";
    // Row 27 is the last of the 28 patterns, so the English names must reach to the end of the
    // list.
    EXPECT_EQ(window.optionsPanel()->applyList()->itemText(27), "Natural Log 4 Step Wobble");
    // The rate of 8 set above, halved, in the English wording because the file has no text for the
    // gate.
    EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("Label47"))->text(), "4 Hz Gate.");
    EXPECT_EQ(session->texts().text(u"YesButtonText"), "Yes");
}

// Runs `look` on the message box that `open` shows, as soon as it is up, and closes it with `key`.
template <class Open> void WithBox(Open open, const std::function<void(QMessageBox&)>& look, Qt::Key key) {
    bool seen = false;
    // `open` has to block in the box's event loop: the zero timer fires there, while `seen` and
    // `look`, captured by reference, still exist. If no box is up, the ASSERT leaves only this
    // lambda and `seen` stays false.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_TRUE(box);
        seen = true;
        look(*box);
        // The timer that follows belongs to the box, so a box destroyed after its answer takes the
        // pending timer with it.
        QTest::keyClick(box, key);
        // A key that answers nothing must not leave the test waiting on the box.
        QTimer::singleShot(2000, box, [box] {
            ADD_FAILURE() << "the key did not answer the box";
            box->done(-1);
        });
    });
    open();
    EXPECT_TRUE(seen);
}

TEST(MessageBoxWords, TheButtonsSayTheLanguagesWordsAndTheirFirstLetterAnswers) {
    LanguageTable texts;
    texts.setText(u"YesButtonText", QStringLiteral("Oui"));
    texts.setText(u"NoButtonText", QStringLiteral("Non"));
    texts.setText(u"OkButtonText", QStringLiteral("D'accord"));
    MessageBoxDialogs dialogs;
    dialogs.setTexts(&texts);
    const auto words = [](QMessageBox& box) {
        QStringList shown;
        for (QAbstractButton* b : box.buttons())
            shown.append(b->text());
        // Sorted so that the comparison does not depend on the order in which the box returns its
        // buttons.
        shown.sort();
        return shown;
    };

    // Starts as the opposite of the first expected answer: N must turn it to false, and then O
    // must turn it back to true.
    bool answer = true;
    WithBox([&] { answer = dialogs.ask(QStringLiteral("Continuer ?"), QStringLiteral("Question")); },
            [&](QMessageBox& box) {
                EXPECT_EQ(words(box), QStringList({"&Non", "&Oui"}));
            },
            Qt::Key_N);
    EXPECT_FALSE(answer) << "N did not answer No";
    WithBox([&] { answer = dialogs.ask(QStringLiteral("Continuer ?"), QStringLiteral("Question")); },
            [](QMessageBox&) {}, Qt::Key_O);
    EXPECT_TRUE(answer) << "O did not answer Yes";
    // Escape answers here because a message box with a single button treats that button as its
    // escape button.
    WithBox([&] { dialogs.tell(QStringLiteral("Fini."), QStringLiteral("Information")); },
            [&](QMessageBox& box) { EXPECT_EQ(words(box), QStringList({"&D'accord"})); }, Qt::Key_Escape);

    // The notice does not block: the call returns with the box still open as a child of `parent`,
    // so it is looked up directly instead of through WithBox.
    QWidget parent;
    ShowNoticeDialog(&parent, QStringLiteral("Avis"), QStringLiteral("Texte"), texts);
    auto* notice = parent.findChild<QMessageBox*>();
    ASSERT_TRUE(notice);
    EXPECT_EQ(words(*notice), QStringList({"&D'accord"}));
}

TEST_F(LanguageWords, TheGeneratorNoticeSpeaksTheLanguageLoadedWhenItOpens) {
    auto session = MakeSession();
    Choose(*session, 6); // Español
    session->window().showGeneratorNotice(QStringLiteral("Generadores"), QStringLiteral("Texto"));
    ASSERT_TRUE(session->generatorNotice());
    // The title and text were passed in by the test; only the button's word comes from the loaded
    // language.
    EXPECT_EQ(session->generatorNotice()->button(QMessageBox::Ok)->text(), "&Aceptar");
    session->generatorNotice()->close();
}

TEST_F(LanguageWords, QtsOwnWordsFollowTheLanguageWhereQtHasATranslation) {
    // Stops here when Qt's French file is absent, since the language checks below depend on Qt's
    // translations being installed.
    ASSERT_FALSE(FindQtTranslation({QStringLiteral("fr")}, QtTranslationFolders()).isEmpty())
        << "Qt's translations are not installed (Debian: qt6-translations-l10n)";
    auto session = MakeSession();
    // The words of a text field's menu.
    const auto copy = [] { return QCoreApplication::translate("QLineEdit", "&Copy"); };
    struct Case {
        int option;
        const char* copy;
    };
    // Bahasa follows French so that a French translator left installed would show up as "Cop&ier".
    // A null `copy` means that any wording but the English passes.
    const Case cases[] = {
        {5, "Cop&ier"}, // French
        {8, "&Copy"},   // Bahasa: Qt has no Indonesian, so its own English again
        {15, nullptr},  // Norsk: the Nynorsk translation where Qt has no Bokmål
        {10, "&Kopieren"}, {4, "&Copy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        Choose(*session, c.option);
        if (c.copy)
            EXPECT_EQ(copy(), QString::fromUtf8(c.copy));
        else
            EXPECT_NE(copy(), "&Copy");
    }
}

TEST(QtTranslationFiles, EachCodeIsLookedForInEveryFolderInTurn) {
    const QString qt = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    QTemporaryDir beside;
    ASSERT_TRUE(QFile::copy(QDir(qt).filePath("qtbase_fr.qm"), beside.filePath("qtbase_fr.qm")));
    // The first folder does not exist and must be passed over. French is in both of the others, so
    // finding the copy in `beside` proves that the order of the folders counts.
    const QStringList folders = {beside.filePath("translations"), beside.path(), qt};
    struct Case {
        const char* what;
        QStringList codes;
        QString found;
    };
    const Case cases[] = {
        {"the copy beside the program comes first", {"fr"}, beside.filePath("qtbase_fr.qm")},
        {"Qt's own folder after it", {"de"}, QDir(qt).filePath("qtbase_de.qm")},
        {"a later code where the first has none", {"nb", "nn"}, QDir(qt).filePath("qtbase_nn.qm")},
        {"a language Qt has no translation for", {"id"}, {}},
        {"English", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An empty `found` stands for no file; QString compares null and empty strings as equal,
        // so either result passes.
        EXPECT_EQ(FindQtTranslation(c.codes, folders), c.found);
    }
}

} // namespace
} // namespace halvex::test

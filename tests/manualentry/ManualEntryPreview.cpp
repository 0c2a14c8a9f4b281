// SPDX-License-Identifier: GPL-3.0-or-later
// Shows the custom set window as the operator finds it, for screenshots of the layout. Not a test; run it
// under a display (or Xvfb) and capture the screen.
//
//   manualentry_preview [empty|typed|refused] [path of a language file]
#include "i18n/LanguageFile.h"
#include "support/TextFile.h"
#include "ui/ControlTexts.h"
#include "ui/ManualEntry.h"
#include "ui/MessageBoxDialogs.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

using namespace halvex;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("typed");

    MessageBoxDialogs dialogs;
    // The preview writes nothing: a write goes to the system's temporary folder.
    ManualEntry entry(
        QDir::tempPath(), [] {}, dialogs);
    if (argc > 2) {
        // The window's texts in another language, to see that they fit.
        const LanguageTexts texts = ParseLanguageFile(ReadTextLines(QString::fromLocal8Bit(argv[2])).lines);
        for (const ControlText& t : texts.controlTexts)
            if (t.key->window == TextWindow::ManualEntry)
                ApplyControlText(&entry, *t.key, t.text);
    }
    entry.move(40, 40);
    entry.Open();
    if (mode != QLatin1String("empty")) {
        entry.nameField()->setText(QStringLiteral("Seasonal tiredness (my own set)"));
        entry.frequenciesField()->setText(QStringLiteral("1604000-1607450=600,2128,2100-2000,0=60"));
        entry.descriptionField()->setText(QStringLiteral("Two sweeps and a tone, then a minute of rest."));
    }
    if (mode == QLatin1String("refused")) {
        entry.dwellField()->setText(QStringLiteral("0"));
        QTimer::singleShot(0, &entry, [&] { entry.writeButton()->click(); });
    }
    return app.exec();
}

// SPDX-License-Identifier: GPL-3.0-or-later
// One character typed into the search field of the real main window, offscreen, with a catalogue of
// 20,000 sets loaded: the list is rebuilt and its view painted again. The figure that matters is the time
// per keystroke, which must stay within one frame (16 ms); the median, 90th percentile and worst
// keystroke are reported as counters.
#include "database/ApplyTable.h"
#include "engine/ChannelEngine.h"
#include "generator/GeneratorBank.h"
#include "i18n/LanguageTable.h"
#include "support/Dialogs.h"
#include "ui/MainWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

using namespace halvex;

class SilentDialogs : public Dialogs {
public:
    void tell(const QString&, const QString&) override {}
    bool ask(const QString&, const QString&) override { return false; }
};

// A catalogue shaped like a real one: every category, names with numbers in them, eight to twelve
// frequencies with sweeps and dwells. The same file on every run.
void WriteCatalogue(const QString& path, int rows) {
    static const char* const codes[] = {"PROV", "BIO",  "VEGA", "CAFL", "XTRA", "CUST",
                                        "ODD",  "TALO", "QX",   "KHZ",  "ALT"};
    static const char* const words[] = {"Aura",   "Balance", "Circulation", "Digestion", "Energy", "Focus",
                                        "Growth", "Harmony", "Immune",      "Joint",     "Kidney", "Lymph"};
    QByteArray text;
    unsigned seed = 12345;
    const auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 8) % 100000u; };
    for (int i = 1; i <= rows; ++i) {
        QByteArray frequencies;
        const int items = 8 + int(next() % 5);
        for (int k = 0; k < items; ++k) {
            if (k)
                frequencies += ',';
            frequencies += QByteArray::number(10 + next() % 20000);
            if (k % 5 == 4)
                frequencies += '-' + QByteArray::number(20000 + next() % 5000);
            if (k % 3 == 2)
                frequencies += '=' + QByteArray::number(60 + next() % 600);
        }
        text += '"' + QByteArray(words[i % 12]) + ' ' + QByteArray::number(i) + " " + words[(i / 12) % 12] +
                "\"," + codes[i % 11] + ',' + QByteArray::number(i) + ",\"Description of set " +
                QByteArray::number(i) + ", for testing\",\"" + frequencies + "\",A note,," +
                QByteArray::number(60 * (1 + i % 5)) + "\r\n";
    }
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(text);
}

void BM_TypeSearchCharacter(benchmark::State& state) {
    QTemporaryDir folder;
    WriteCatalogue(folder.filePath(QStringLiteral("Frequencies.csv")), 20000);

    LanguageTable language;
    SilentDialogs dialogs;
    MainWindow window(language, dialogs);
    window.setWorkingFolder(folder.path());
    window.ReloadDatabase();
    window.show();
    if (!QTest::qWaitForWindowExposed(&window) || window.database().count() != 20000) {
        state.SkipWithError("the window or the catalogue did not come up");
        return;
    }
    auto* search = window.findChild<QLineEdit*>(QStringLiteral("Text1"));
    auto* list = window.findChild<QListView*>(QStringLiteral("List1"));
    search->setFocus();

    // The operator types "727", which narrows the list step by step, and deletes it again, which widens
    // it back to all 20,000 lines.
    const int keys[] = {'7', '2', '7', Qt::Key_Backspace, Qt::Key_Backspace, Qt::Key_Backspace};
    std::vector<double> ms;
    std::size_t k = 0;
    QElapsedTimer clock;
    for (auto _ : state) {
        clock.start();
        const int key = keys[k++ % std::size(keys)];
        if (key == Qt::Key_Backspace)
            QTest::keyClick(search, Qt::Key_Backspace);
        else
            QTest::keyClick(search, char(key));
        QCoreApplication::processEvents();
        list->viewport()->repaint();
        ms.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p90_ms"] = ms[ms.size() * 9 / 10];
    state.counters["max_ms"] = ms.back();
    state.counters["rows_shown_last"] = double(window.browserList().viewRows.size());
}

BENCHMARK(BM_TypeSearchCharacter)->Unit(benchmark::kMillisecond)->Iterations(600);

} // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
// Keystrokes in the search field of the real main window with the generated catalogue of 100,000 sets
// loaded: each key is timed from the key press until the list has been rebuilt and its view painted
// again. The figure that matters is the time per keystroke, which must stay within one frame (16 ms):
// the median, the 99th percentile and the worst keystroke are reported as counters. The operator types
// a ten-letter word a character at a time and deletes it again, then a number; every key of it is timed.
#include "BenchmarkCatalogue.h"

#include "database/ApplyTable.h"
#include "engine/ChannelEngine.h"
#include "generator/GeneratorBank.h"
#include "i18n/LanguageTable.h"
#include "support/Dialogs.h"
#include "ui/MainWindow.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListView>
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

QString CatalogueFolder(int rows) {
    const QString catalogue = bench::BenchmarkCataloguePath(rows);
    const QString folder = QFileInfo(catalogue).absolutePath() + QStringLiteral("/window-%1").arg(rows);
    const QString file = folder + QStringLiteral("/Frequencies.csv");
    if (!QFileInfo::exists(file)) {
        QDir().mkpath(folder);
        if (!QFile::link(catalogue, file) && !QFile::copy(catalogue, file))
            qFatal("no benchmark catalogue at %s: build the bench_catalogues target", qPrintable(catalogue));
    }
    return folder;
}

void BM_TypeSearchCharacter(benchmark::State& state) {
    const int rows = int(state.range(0));
    LanguageTable language;
    SilentDialogs dialogs;
    MainWindow window(language, dialogs);
    Browsing browsing(language, dialogs, window, CatalogueFolder(rows));
    window.setBrowsing(&browsing);
    browsing.ReloadDatabase();
    window.show();
    if (!QTest::qWaitForWindowExposed(&window) || browsing.database().count() != rows) {
        state.SkipWithError("the window or the catalogue did not come up");
        return;
    }
    auto* search = window.findChild<QLineEdit*>(QStringLiteral("Text1"));
    auto* list = window.findChild<QListView*>(QStringLiteral("List1"));
    search->setFocus();

    std::vector<int> keys;
    for (const char c : QByteArrayLiteral("calibratio"))
        keys.push_back(c);
    keys.insert(keys.end(), 10, Qt::Key_Backspace);
    for (const char c : QByteArrayLiteral("727"))
        keys.push_back(c);
    keys.insert(keys.end(), 3, Qt::Key_Backspace);

    std::vector<double> ms;
    std::size_t k = 0;
    QElapsedTimer clock;
    for (auto _ : state) {
        clock.start();
        const int key = keys[k++ % keys.size()];
        if (key == Qt::Key_Backspace)
            QTest::keyClick(search, Qt::Key_Backspace);
        else
            QTest::keyClick(search, char(key));
        QCoreApplication::processEvents();
        list->viewport()->repaint();
        ms.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    state.counters["p50_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[ms.size() * 99 / 100];
    state.counters["max_ms"] = ms.back();
    state.counters["keys"] = double(ms.size());
}

BENCHMARK(BM_TypeSearchCharacter)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1300);

} // namespace

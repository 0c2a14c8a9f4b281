// SPDX-License-Identifier: GPL-3.0-or-later
#include "BenchmarkCatalogue.h"

#include "database/DatabaseBrowser.h"
#include "database/DatabaseLoader.h"
#include "database/ProgramAssembly.h"
#include "database/ProgramOptions.h"
#include "i18n/LanguageTable.h"
#include "support/Dialogs.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace halvex::bench {
namespace {

// Times loading the catalogue, rebuilding the browser list and assembling programs, all from one
// generated catalogue. Shared() writes and loads it on the first call, ahead of the timed loops.
// The load benchmark reads the same folder again into a database of its own; the others work on
// the shared database. The row count is both what is written and what the load must yield, and a
// mismatch ends the run, so no figure comes from a partly loaded catalogue.
constexpr int CatalogueRows = 20000;

class SilentDialogs : public Dialogs {
public:
    void tell(const QString& text, const QString&) override {
        qFatal("the benchmark catalogue must load without a message: %s", qPrintable(text));
    }
    // Answers no at once, so a question cannot hold up a run that nobody attends.
    bool ask(const QString&, const QString&) override { return false; }
};

LanguageTable English() {
    LanguageTable table;
    table.setText(u"MSG6", QStringLiteral("Database Entries"));
    table.setText(u"MSG7", QStringLiteral("Total Run Time"));
    table.setText(u"MSG8", QStringLiteral("minutes"));
    return table;
}

// The 20,000-row catalogue, written once per run into a temporary folder.
struct Catalogue {
    // The members are built in the order of their declaration before this body runs, so the folder
    // and the language are ready for the load. The folder is deleted with the object, which must
    // therefore outlive every benchmark that reads the file.
    Catalogue() {
        if (!dir.isValid() ||
            !WriteBenchmarkCatalogue(dir.filePath(QStringLiteral("Frequencies.csv")), CatalogueRows))
            std::abort();
        SilentDialogs dialogs;
        LoadDatabase(database, dir.path(), language, dialogs);
        if (database.count() != CatalogueRows)
            std::abort();
    }
    QTemporaryDir dir;
    LanguageTable language = English();
    FrequencyDatabase database;
};

// The static is built once and lasts until the program exits, however often the library calls a
// benchmark function to settle its iteration count.
Catalogue& Shared() {
    static Catalogue catalogue;
    return catalogue;
}

void BM_LoadDatabase(benchmark::State& state) {
    Catalogue& c = Shared();
    SilentDialogs dialogs;
    // One object serves all passes, so each pass after the first loads into a database that is
    // already filled. The counter gives the count after the last pass.
    FrequencyDatabase database;
    for (auto _ : state) {
        LoadDatabase(database, c.dir.path(), c.language, dialogs);
        benchmark::DoNotOptimize(database.count());
    }
    state.counters["rows"] = database.count();
}
BENCHMARK(BM_LoadDatabase)->Unit(benchmark::kMillisecond);

// One keystroke in the search field: the whole list rebuilt for the new text.
void BM_RebuildList(benchmark::State& state, const char* search) {
    Catalogue& c = Shared();
    const CategoryBoxes boxes;
    const QString text = QString::fromLatin1(search);
    qsizetype shown = 0;
    for (auto _ : state) {
        const BrowserList list = RebuildList(c.database, boxes, text, c.language);
        shown = list.lines.size();
        benchmark::DoNotOptimize(shown);
    }
    state.counters["shown"] = double(shown);
}
// The four texts differ in how much they can match: "7" occurs in many generated numbers, "swee"
// in the word Sweep if case is ignored, and "zzzz" in no generated text.
BENCHMARK_CAPTURE(BM_RebuildList, empty_search, "")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_RebuildList, one_character, "7")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_RebuildList, four_characters, "swee")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_RebuildList, no_match, "zzzz")->Unit(benchmark::kMicrosecond);

void BM_AssembleHugeRepeats(benchmark::State& state) {
    Catalogue& c = Shared();
    ProgramSelection selection;
    PickSet(selection, c.database, 1);
    PickSet(selection, c.database, 2);
    ProgramOptions options;
    // Multiplied out, the three repeats ask for about 10^21 plays of each frequency, more than a
    // 64-bit integer can count or memory can hold. The steps counter shows how many steps the
    // selection really holds afterwards.
    options.repeatEachFrequency = options.repeatEachSet = options.repeatProgram = QStringLiteral("9999999");
    for (auto _ : state) {
        const ProgramTotal total = AssembleProgram(selection, c.database, options, c.language);
        benchmark::DoNotOptimize(total.totalSeconds);
    }
    state.counters["steps"] = double(selection.steps.size());
}
BENCHMARK(BM_AssembleHugeRepeats)->Unit(benchmark::kMillisecond);

// A typical program: ten sets of fifty items each, every set played ten times: 5,000 steps.
void BM_AssembleTypical(benchmark::State& state) {
    Catalogue& c = Shared();
    ProgramSelection selection;
    QString items;
    // The items run from "100=30" and "107" to "443"; every fourth one, starting with the first,
    // carries its own dwell, 13 of the 50.
    for (int i = 0; i < 50; ++i)
        items += (i ? QStringLiteral(",") : QString()) + QString::number(100 + 7 * i) +
                 (i % 4 == 0 ? QStringLiteral("=30") : QString());
    for (int k = 1; k <= 10; ++k) {
        PickSet(selection, c.database, k);
        // Overwrites the frequencies of the set just picked, so the length of the program does not
        // depend on the generated rows. It must follow PickSet, as last() needs a list that is not
        // empty.
        selection.frequencies.last() = items;
    }
    ProgramOptions options;
    options.repeatEachSet = QStringLiteral("10");
    for (auto _ : state) {
        const ProgramTotal total = AssembleProgram(selection, c.database, options, c.language);
        benchmark::DoNotOptimize(total.totalSeconds);
    }
    state.counters["steps"] = double(selection.steps.size());
}
BENCHMARK(BM_AssembleTypical)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace halvex::bench

BENCHMARK_MAIN();

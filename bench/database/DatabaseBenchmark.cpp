// SPDX-License-Identifier: GPL-3.0-or-later
// The catalogue's load, search and memory at 20,000, 100,000 and 1,000,000 sets, each beside the lean
// reference of LeanCatalogue.h measured in the same run; and the program assembly. Before any figure of
// a catalogue, the search is checked against the plain rule (every row's raw line upper-cased with Qt's
// full case mapping, searched for the upper-cased text) for a list of texts, typed one character at a
// time and on their own: a fast path that returned other rows would stop the run.
#include "BenchmarkCatalogue.h"
#include "LeanCatalogue.h"

#include "database/CategoryBoxes.h"
#include "database/DatabaseBrowser.h"
#include "database/DatabaseLoader.h"
#include "database/ProgramAssembly.h"
#include "database/ProgramOptions.h"
#include "i18n/LanguageTable.h"
#include "support/Dialogs.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

#include <unistd.h>

namespace halvex::bench {
namespace {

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

// The benchmark catalogue of `rows` sets sits alone in a folder of its own as Frequencies.csv.
QString CatalogueFolder(int rows) {
    const QString folder =
        QFileInfo(BenchmarkCataloguePath(rows)).absolutePath() + QStringLiteral("/sets-%1").arg(rows);
    const QString file = folder + QStringLiteral("/Frequencies.csv");
    if (!QFileInfo::exists(file)) {
        QDir().mkpath(folder);
        if (!QFile::link(BenchmarkCataloguePath(rows), file) &&
            !QFile::copy(BenchmarkCataloguePath(rows), file))
            qFatal("no benchmark catalogue at %s: build the bench_catalogues target", qPrintable(file));
    }
    return folder;
}

// The word typed into the search, a character at a time: ten letters.
const QString Word = QStringLiteral("calibratio");

// The texts the search is checked with beyond the word's prefixes: digits, quotes and commas of the raw
// line, letters beyond ASCII (among them "ß", which upper-cases to "SS", and "µ", whose upper case leaves
// the code page), a text no row holds.
const QStringList CheckedTexts = {
    QStringLiteral("7"),           QStringLiteral("72"),       QStringLiteral("727"),
    QStringLiteral("\",cafl,"),    QStringLiteral("\"set 12"), QStringLiteral("gr\u00fc\u00dfe"),
    QStringLiteral("GR\u00dcSSE"), QStringLiteral("ss"),       QStringLiteral("\u00b5"),
    QStringLiteral("\u00b5S"),     QStringLiteral("\u039c"),   QStringLiteral("caf\u00c9"),
    QStringLiteral("*spare*"),     QStringLiteral("zzzz"),     QStringLiteral("e,"),
    QStringLiteral("\r\n")};

// The rows the plain rule shows for every text, all boxes ticked, and for the first text with only
// the CAFL box.
void CheckAgainstPlainRule(const FrequencyDatabase& database, const LanguageTable& language) {
    QStringList texts;
    for (qsizetype k = 1; k <= Word.size(); ++k)
        texts.append(Word.left(k));
    texts += CheckedTexts;
    std::vector<QString> upperTexts;
    for (const QString& t : texts)
        upperTexts.push_back(t.toUpper());
    std::vector<QList<int>> expected(std::size_t(texts.size()));
    QList<int> cafl;
    for (int n = 1; n <= database.count(); ++n) {
        const FrequencySet set = *database.row(n);
        const int box = CategoryBoxOf(set.category);
        if (box < 0)
            continue;
        const QString upper = set.line.toUpper();
        for (std::size_t t = 0; t < upperTexts.size(); ++t) {
            if (upper.contains(upperTexts[t])) {
                expected[t].append(n);
                if (t == 0 && box == 3)
                    cafl.append(n);
            }
        }
    }
    const CategoryBoxes all;
    for (int pass = 0; pass < 2; ++pass) {
        // First typed in order, each text narrowing the last; then each on its own.
        for (qsizetype t = 0; t < texts.size(); ++t) {
            if (pass == 1)
                database.forgetSearches();
            if (RebuildList(database, all, texts[t], language).viewRows != expected[std::size_t(t)])
                qFatal("the search for \"%s\" shows other rows than the plain rule", qPrintable(texts[t]));
        }
    }
    CategoryBoxes caflOnly = CategoryBoxes::NoneTicked();
    caflOnly.Check1 = true;
    if (RebuildList(database, caflOnly, texts[0], language).viewRows != cafl)
        qFatal("the search with one box shows other rows than the plain rule");
    std::fprintf(stderr, "search checked against the plain rule at %d sets: %lld texts\n", database.count(),
                 qlonglong(texts.size()));
}

struct Loaded {
    LanguageTable language = English();
    FrequencyDatabase database;
};

Loaded& Halvex(int rows) {
    static std::map<int, std::unique_ptr<Loaded>> loaded;
    std::unique_ptr<Loaded>& l = loaded[rows];
    if (!l) {
        l = std::make_unique<Loaded>();
        SilentDialogs dialogs;
        LoadDatabase(l->database, CatalogueFolder(rows), l->language, dialogs);
        if (l->database.count() != rows)
            qFatal("the benchmark catalogue of %d sets loaded %d", rows, l->database.count());
        CheckAgainstPlainRule(l->database, l->language);
    }
    return *l;
}

LeanCatalogue& Lean(int rows) {
    static std::map<int, std::unique_ptr<LeanCatalogue>> loaded;
    std::unique_ptr<LeanCatalogue>& l = loaded[rows];
    if (!l) {
        l = std::make_unique<LeanCatalogue>();
        if (!LeanLoad(qPrintable(BenchmarkCataloguePath(rows)), *l) || l->count() != rows)
            qFatal("the lean reference could not load the catalogue of %d sets", rows);
    }
    return *l;
}

double ResidentMegabytes() {
    long pages = 0;
    long resident = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / 1e6;
}

// What loading the million sets adds to the process, and the process's whole size after it: the lean
// reference first, freed again, then the program's own load. Runs first, before any other catalogue is
// held.
void BM_MemoryAfterLoad(benchmark::State& state) {
    const int rows = int(state.range(0));
    const QString folder = CatalogueFolder(rows);
    double lean = 0;
    double halvex = 0;
    double total = 0;
    for (auto _ : state) {
        const double before = ResidentMegabytes();
        {
            auto c = std::make_unique<LeanCatalogue>();
            if (!LeanLoad(qPrintable(BenchmarkCataloguePath(rows)), *c))
                std::abort();
            lean = ResidentMegabytes() - before;
        }
        const double between = ResidentMegabytes();
        auto l = std::make_unique<Loaded>();
        SilentDialogs dialogs;
        LoadDatabase(l->database, folder, l->language, dialogs);
        total = ResidentMegabytes();
        halvex = total - between;
        benchmark::DoNotOptimize(l->database.count());
    }
    state.counters["file_MB"] = double(QFileInfo(BenchmarkCataloguePath(rows)).size()) / 1e6;
    state.counters["halvex_MB"] = halvex;
    state.counters["lean_MB"] = lean;
    state.counters["ratio"] = halvex / lean;
    state.counters["process_MB"] = total;
    state.counters["bytes_a_set"] = halvex * 1e6 / rows;
}
BENCHMARK(BM_MemoryAfterLoad)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_LoadDatabase(benchmark::State& state) {
    const int rows = int(state.range(0));
    const QString folder = CatalogueFolder(rows);
    LanguageTable language = English();
    SilentDialogs dialogs;
    FrequencyDatabase database;
    for (auto _ : state) {
        LoadDatabase(database, folder, language, dialogs);
        benchmark::DoNotOptimize(database.count());
    }
    state.counters["rows"] = database.count();
}
BENCHMARK(BM_LoadDatabase)->Arg(20000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_LeanLoad(benchmark::State& state) {
    const int rows = int(state.range(0));
    const QByteArray path = BenchmarkCataloguePath(rows).toLocal8Bit();
    for (auto _ : state) {
        LeanCatalogue c;
        if (!LeanLoad(path.constData(), c))
            std::abort();
        benchmark::DoNotOptimize(c.count());
    }
}
BENCHMARK(BM_LeanLoad)->Arg(20000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void PrefixArgs(benchmark::internal::Benchmark* b) {
    for (const int rows : {100000, 1000000})
        for (int length = 1; length <= 10; ++length)
            b->Args({rows, length});
}

// One keystroke on its own: the list rebuilt for a prefix of the word with nothing remembered, so no
// shorter text narrows it. The worst of the ten prefixes is the figure of a keystroke that no earlier one
// helps.
void BM_RebuildPrefixAlone(benchmark::State& state) {
    Loaded& l = Halvex(int(state.range(0)));
    const QString text = Word.left(state.range(1));
    const CategoryBoxes boxes;
    qsizetype shown = 0;
    for (auto _ : state) {
        l.database.forgetSearches();
        shown = RebuildList(l.database, boxes, text, l.language).viewRows.size();
        benchmark::DoNotOptimize(shown);
    }
    state.counters["shown"] = double(shown);
}
BENCHMARK(BM_RebuildPrefixAlone)->Apply(PrefixArgs)->Unit(benchmark::kMillisecond);

// The word typed a character at a time, as the operator types it: each rebuild narrows the last one.
void BM_RebuildTypedWord(benchmark::State& state) {
    Loaded& l = Halvex(int(state.range(0)));
    const CategoryBoxes boxes;
    double worst = 0;
    QElapsedTimer clock;
    for (auto _ : state) {
        l.database.forgetSearches();
        for (qsizetype k = 1; k <= Word.size(); ++k) {
            clock.start();
            benchmark::DoNotOptimize(
                RebuildList(l.database, boxes, Word.left(k), l.language).viewRows.size());
            worst = std::max(worst, double(clock.nsecsElapsed()) / 1e6);
        }
    }
    state.counters["worst_key_ms"] = worst;
}
BENCHMARK(BM_RebuildTypedWord)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The lean reference's search for the same prefix: one pass over its buffer.
void BM_LeanSearchPrefix(benchmark::State& state) {
    LeanCatalogue& c = Lean(int(state.range(0)));
    const std::string text = Word.left(state.range(1)).toUpper().toStdString();
    std::size_t shown = 0;
    for (auto _ : state) {
        shown = LeanSearch(c, text).size();
        benchmark::DoNotOptimize(shown);
    }
    state.counters["shown"] = double(shown);
}
BENCHMARK(BM_LeanSearchPrefix)->Apply(PrefixArgs)->Unit(benchmark::kMillisecond);

void BM_RebuildEmptySearch(benchmark::State& state) {
    Loaded& l = Halvex(int(state.range(0)));
    const CategoryBoxes boxes;
    for (auto _ : state)
        benchmark::DoNotOptimize(RebuildList(l.database, boxes, QString(), l.language).viewRows.size());
}
BENCHMARK(BM_RebuildEmptySearch)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_AssembleHugeRepeats(benchmark::State& state) {
    Loaded& l = Halvex(20000);
    ProgramSelection selection;
    PickSet(selection, l.database, 1);
    PickSet(selection, l.database, 2);
    ProgramOptions options;
    options.repeatEachFrequency = options.repeatEachSet = options.repeatProgram = QStringLiteral("9999999");
    for (auto _ : state) {
        const ProgramTotal total = AssembleProgram(selection, l.database, options, l.language);
        benchmark::DoNotOptimize(total.totalSeconds);
    }
    state.counters["steps"] = double(selection.steps.size());
}
BENCHMARK(BM_AssembleHugeRepeats)->Unit(benchmark::kMillisecond);

// A typical program: ten sets of fifty items each, every set played ten times: 5,000 steps.
void BM_AssembleTypical(benchmark::State& state) {
    Loaded& l = Halvex(20000);
    ProgramSelection selection;
    QString items;
    for (int i = 0; i < 50; ++i)
        items += (i ? QStringLiteral(",") : QString()) + QString::number(100 + 7 * i) +
                 (i % 4 == 0 ? QStringLiteral("=30") : QString());
    for (int k = 1; k <= 10; ++k) {
        PickSet(selection, l.database, k);
        selection.frequencies.last() = items;
    }
    ProgramOptions options;
    options.repeatEachSet = QStringLiteral("10");
    for (auto _ : state) {
        const ProgramTotal total = AssembleProgram(selection, l.database, options, l.language);
        benchmark::DoNotOptimize(total.totalSeconds);
    }
    state.counters["steps"] = double(selection.steps.size());
}
BENCHMARK(BM_AssembleTypical)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace halvex::bench

BENCHMARK_MAIN();

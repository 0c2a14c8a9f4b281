// SPDX-License-Identifier: GPL-3.0-or-later
// A load keeps each line once, in the file's own bytes, with no allocation of its own for a row or a
// field: the number of allocations of a load does not grow with its rows. Counted by taking over the C
// library's malloc and realloc in this test program (glibc), through which Qt's texts and the standard
// containers allocate.
#include "DatabaseTestSupport.h"

#include "database/DatabaseLoader.h"

#include <QTemporaryDir>

#include <atomic>
#include <cstddef>

extern "C" void* __libc_malloc(std::size_t size);
extern "C" void* __libc_realloc(void* block, std::size_t size);

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
} // namespace

extern "C" void* malloc(std::size_t size) {
    if (counting.load(std::memory_order_relaxed))
        allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}

extern "C" void* realloc(void* block, std::size_t size) {
    if (counting.load(std::memory_order_relaxed))
        allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(block, size);
}

namespace halvex::test {
namespace {

TEST(LoadAllocations, DoNotGrowWithTheRows) {
    QTemporaryDir dir;
    constexpr int Rows = 4000;
    QStringList lines;
    for (int n = 1; n <= Rows; ++n)
        lines.append(QStringLiteral("\"Set %1, a name\",CAFL,%1,\"A description, with commas, "
                                    "\u00df\u00df\u00df\u00df\u00df\u00df\u00df\u00df\u00df\u00df\","
                                    "\"727,787=60,1000-2000\",A note,,180")
                         .arg(n));
    WriteCatalogue(dir.filePath(QStringLiteral("Frequencies.csv")), lines);

    FrequencyDatabase db;
    ScriptedDialogs dialogs;
    (void)LoadDatabase(db, dir.path(), EnglishTable(), dialogs); // the tables made once a run
    allocations = 0;
    counting = true;
    (void)LoadDatabase(db, dir.path(), EnglishTable(), dialogs);
    counting = false;
    ASSERT_EQ(db.count(), Rows);
    EXPECT_LT(allocations.load(), Rows / 10) << "allocations for " << Rows << " rows";
    EXPECT_EQ(db.row(Rows)->name, QStringLiteral("Set 4000, a name"));
}

} // namespace
} // namespace halvex::test

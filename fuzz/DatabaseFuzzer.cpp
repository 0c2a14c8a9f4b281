// SPDX-License-Identifier: GPL-3.0-or-later
// A whole catalogue file from the fuzzer: load it, list it, and assemble every set it holds.
#include "FuzzInput.h"

#include "database/DatabaseBrowser.h"
#include "database/DatabaseLoader.h"
#include "database/ProgramAssembly.h"
#include "database/ProgramOptions.h"
#include "i18n/LanguageTable.h"
#include "support/Dialogs.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Answers no to every question and drops every message, so a damaged catalogue cannot leave the
// run waiting for a user.
class SilentDialogs : public halvex::Dialogs {
public:
    void tell(const QString&, const QString&) override {}
    bool ask(const QString&, const QString&) override { return false; }
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Runs once before the first input, so no input is slowed by the program's debug and warning
    // output.
    qputenv("QT_LOGGING_RULES", "halvex.*=false");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // One directory serves every input of the process; each run truncates and rewrites the same
    // file in it.
    static QTemporaryDir dir;
    {
        // The inner scope closes the file, and so flushes it, before the loader opens it.
        QFile f(dir.filePath("Frequencies.csv"));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char*>(data), qsizetype(size));
    }
    halvex::FrequencyDatabase database;
    halvex::LanguageTable language;
    SilentDialogs dialogs;
    halvex::LoadDatabase(database, dir.path(), language, dialogs);

    halvex::CategoryBoxes boxes;
    // The first two bytes of the catalogue double as the search text; shorter inputs search with
    // an empty one.
    const QString search = size > 2 ? halvex::fuzz::Text(data, 2) : QString();
    (void)halvex::RebuildList(database, boxes, search, language);

    halvex::ProgramOptions options;
    halvex::ProgramSelection selection;
    // Rows count from 1. The cap of 50 bounds the work of one input, however many sets it holds.
    for (int row = 1; row <= database.count() && row <= 50; ++row)
        halvex::PickSet(selection, database, row);
    (void)halvex::AssembleProgram(selection, database, options, language);
    return 0;
}

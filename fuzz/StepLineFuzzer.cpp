// SPDX-License-Identifier: GPL-3.0-or-later
#include "FuzzInput.h"

#include "engine/StepTable.h"
#include "support/TextFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QStringList lines = halvex::SplitLines(halvex::fuzz::Text(data, size));
    halvex::StepTable table;
    table.load(lines);
    // Reads the rest row, each loaded row and one row past them, which is the end marker after a
    // load.
    for (int r = 0; r <= table.loadedRows() + 1; ++r)
        (void)table.row(r);
    return 0;
}

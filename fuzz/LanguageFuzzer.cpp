// SPDX-License-Identifier: GPL-3.0-or-later
#include "FuzzInput.h"

#include "i18n/LanguageFile.h"
#include "i18n/LanguageList.h"
#include "i18n/LanguageTable.h"

// The same lines go through both the language file parser and the language list parser. No result
// is checked, so a run fails only by crashing.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QStringList lines = halvex::SplitLines(halvex::fuzz::Text(data, size));
    halvex::LanguageTable table;
    halvex::ApplyTableTexts(halvex::ParseLanguageFile(lines), table);
    (void)halvex::ParseLanguageList(lines);
    return 0;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace halvex::bench {

// Writes a catalogue of `rows` sets shaped like a real one: every category code, quoted names and
// descriptions with commas, frequencies of 4 to 15 items with sweeps, rests and "=" dwells, some empty
// default dwells, CR LF line ends. The same file for the same row count, so figures compare across runs.
bool WriteBenchmarkCatalogue(const QString& path, int rows);

} // namespace halvex::bench

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

namespace halvex::bench {

// A catalogue of `rows` sets shaped like a large real one, as the file holds it (Windows-1252, CR LF):
// about 370 bytes a line; quoted names and long quoted descriptions with commas in them; every one of
// the eleven category codes, some written in lower case and a few codes no box shows; frequencies of 4
// to 15 items with sweeps, rests and "=" dwells; some empty default dwells; now and then a letter beyond
// ASCII, among them "ß" and "µ" (whose upper case leaves the code page). The same bytes for the same row
// count on every machine, so figures compare across runs.
QByteArray BenchmarkCatalogue(int rows);

// The file of that catalogue (catalogue-20000.csv and so on) in the build tree's bench/catalogues/,
// written there on first use (or ahead by the target bench_catalogues).
QString BenchmarkCataloguePath(int rows);

} // namespace halvex::bench

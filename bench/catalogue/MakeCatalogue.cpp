// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the benchmark catalogue of the given row count to the given file; run by the build.
#include "BenchmarkCatalogue.h"

#include <QFile>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s ROWS FILE\n", argv[0]);
        return 2;
    }
    const QByteArray bytes = halvex::bench::BenchmarkCatalogue(std::atoi(argv[1]));
    QFile file(QString::fromLocal8Bit(argv[2]));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}

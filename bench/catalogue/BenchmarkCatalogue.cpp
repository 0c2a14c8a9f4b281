// SPDX-License-Identifier: GPL-3.0-or-later
#include "BenchmarkCatalogue.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <array>
#include <cstdint>

namespace halvex::bench {

namespace {

// A small fixed generator: the catalogue must be the same on every machine.
class Sequence {
public:
    std::uint32_t next(std::uint32_t below) {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return std::uint32_t(state_ >> 33) % below;
    }

private:
    std::uint64_t state_ = 0x43617461ULL;
};

// The eleven codes, four of them again in lower case, and two no box shows.
const std::array<const char*, 17> kCodes = {"CAFL", "BIO",  "ALT",  "ODD",  "VEGA", "KHZ",
                                            "QX",   "TALO", "CUST", "XTRA", "PROV", "cafl",
                                            "bio",  "Khz",  "xtra", "XYZ",  "misc"};
// Words of names and descriptions.
const std::array<const char*, 24> kWords = {
    "Calibration", "sweep",    "rest",   "ladder",   "tone",    "pair",    "steps",   "long",
    "reference",   "bench",    "middle", "program",  "session", "morning", "evening", "signal",
    "counter",     "harmonic", "level",  "spectrum", "balance", "octave",  "gentle",  "bright"};
// Words beyond ASCII, in Windows-1252: one in every few dozen words, and "µs" (whose upper case leaves
// the code page) in about one line of five hundred.
const std::array<const char*, 4> kAccented = {"Gr\xfc\xdf"
                                              "e",
                                              "caf\xe9", "r\xe9sum\xe9", "na\xefve"};

// `commas`: whether a comma may follow a word (only inside quotes).
void Words(QByteArray& out, Sequence& random, int count, bool commas = true) {
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            out += commas && random.next(7) == 0 ? ", " : " ";
        if (random.next(1000) < 20)
            out += kAccented[random.next(kAccented.size())];
        else if (random.next(15000) == 0)
            out += "\xb5s";
        else
            out += kWords[random.next(kWords.size())];
    }
}

void Frequencies(QByteArray& out, Sequence& random) {
    const int items = 4 + int(random.next(12));
    for (int i = 0; i < items; ++i) {
        if (i > 0)
            out += ',';
        const std::uint32_t f = 1 + random.next(2000000);
        switch (random.next(6)) {
        case 0:
            out += QByteArray::number(f) + '-' + QByteArray::number(f + 1 + random.next(5000));
            break;
        case 1:
            out += "0=" + QByteArray::number(30 + random.next(1800));
            break;
        case 2:
            out += QByteArray::number(f) + '=' + QByteArray::number(10 + random.next(600));
            break;
        case 3:
            out += QByteArray::number(f) + '.' + QByteArray::number(random.next(100));
            break;
        default:
            out += QByteArray::number(f);
        }
    }
}

} // namespace

QByteArray BenchmarkCatalogue(int rows) {
    Sequence random;
    QByteArray out;
    out.reserve(qsizetype(rows) * 380);
    for (int n = 1; n <= rows; ++n) {
        out += '"';
        Words(out, random, 2 + int(random.next(3)));
        out += ' ';
        out += QByteArray::number(n);
        if (n % 3 == 0)
            out += ", variant " + QByteArray::number(random.next(9));
        out += "\",";
        out += kCodes[random.next(kCodes.size())];
        out += ',';
        if (n % 2 == 0)
            out += QByteArray::number(n);
        out += ",\"Set " + QByteArray::number(n) + ": ";
        Words(out, random, 22 + int(random.next(12)));
        out += ".\",\"";
        Frequencies(out, random);
        out += "\",Note ";
        Words(out, random, 1 + int(random.next(4)), false);
        out += ',';
        if (n % 4 == 0)
            out += "*spare*";
        out += ',';
        if (n % 5 != 0)
            out += QByteArray::number(60 * (1 + random.next(10)));
        out += "\r\n";
    }
    return out;
}

QString BenchmarkCataloguePath(int rows) {
    const QString path = QStringLiteral(HALVEX_BENCH_CATALOGUES "/catalogue-%1.csv").arg(rows);
    // Written on first use, whole or not at all: a benchmark never reads half a catalogue.
    if (!QFileInfo::exists(path)) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QSaveFile file(path);
        const QByteArray bytes = BenchmarkCatalogue(rows);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
            qFatal("cannot write the benchmark catalogue %s", qPrintable(path));
    }
    return path;
}

} // namespace halvex::bench

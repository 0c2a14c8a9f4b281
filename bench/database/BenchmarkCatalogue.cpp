// SPDX-License-Identifier: GPL-3.0-or-later
#include "BenchmarkCatalogue.h"

#include <QFile>

#include <array>
#include <cstdint>

namespace halvex::bench {

namespace {

// A small fixed generator: the catalogue must be the same on every machine.
class Sequence {
public:
    // Returns a number from 0 to below - 1; below must not be 0. The state wraps at 64 bits, and
    // the result is taken from its top 31 bits because the low bits of such a generator repeat
    // after short periods.
    std::uint32_t next(std::uint32_t below) {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return std::uint32_t(state_ >> 33) % below;
    }

private:
    std::uint64_t state_ = 0x43617461ULL;
};

// The last code is the first in lower case, so the rows hold both spellings.
const std::array<const char*, 12> kCodes = {"CAFL", "BIO",  "ALT",  "ODD",  "VEGA", "KHZ",
                                            "QX",   "TALO", "CUST", "XTRA", "PROV", "cafl"};
const std::array<const char*, 8> kWords = {"Calibration", "Sweep", "Rest",  "Ladder",
                                           "Tone",        "Pair",  "Steps", "Long program"};

// Every draw moves the sequence on, so adding, dropping or reordering one changes all the text
// after it. That includes f, which is drawn even for a rest that does not use it.
QByteArray Frequencies(Sequence& random) {
    QByteArray text;
    const int items = 4 + int(random.next(12));
    for (int i = 0; i < items; ++i) {
        if (i > 0)
            text += ',';
        const std::uint32_t f = 1 + random.next(2000000);
        // Values 4 and 5 both reach the default, so about a third of the items are plain
        // frequencies. A sweep always rises: for f = 100 it ends between 101 and 5100.
        switch (random.next(6)) {
        case 0:
            text += QByteArray::number(f) + '-' + QByteArray::number(f + 1 + random.next(5000));
            break;
        case 1:
            text += "0=" + QByteArray::number(30 + random.next(1800));
            break;
        case 2:
            text += QByteArray::number(f) + '=' + QByteArray::number(10 + random.next(600));
            break;
        case 3:
            text += QByteArray::number(f) + '.' + QByteArray::number(random.next(100));
            break;
        default:
            text += QByteArray::number(f);
        }
    }
    return text;
}

} // namespace

bool WriteBenchmarkCatalogue(const QString& path, int rows) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    Sequence random;
    QByteArray out;
    out.reserve(qsizetype(rows) * 160);
    for (int n = 1; n <= rows; ++n) {
        const char* word = kWords[random.next(kWords.size())];
        out += '"';
        out += word;
        out += ' ';
        out += QByteArray::number(n);
        // The comma stands inside the quoted name, so a reader that splits on every comma gets too
        // many fields.
        if (n % 3 == 0)
            out += ", variant " + QByteArray::number(random.next(9));
        out += "\",";
        out += kCodes[random.next(kCodes.size())];
        out += ',';
        if (n % 2 == 0)
            out += QByteArray::number(n);
        out += ",\"Generated set number " + QByteArray::number(n) + ", for timing the catalogue\",\"";
        out += Frequencies(random);
        out += "\",Note " + QByteArray::number(random.next(1000)) + ",,";
        // Every fifth row leaves this last field empty; the others hold 60 to 600 in steps of 60.
        if (n % 5 != 0)
            out += QByteArray::number(60 * (1 + random.next(10)));
        out += "\r\n";
    }
    return file.write(out) == out.size();
}

} // namespace halvex::bench

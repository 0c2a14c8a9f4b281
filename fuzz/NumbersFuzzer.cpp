// SPDX-License-Identifier: GPL-3.0-or-later
#include "FuzzInput.h"

#include "support/Numbers.h"

#include <cmath>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text = halvex::fuzz::Text(data, size);
    const double v = halvex::LeadingNumber(text);
    const QString written = halvex::NumberText(v);
    // What the program writes back must read as the same number (to the 15 digits it keeps).
    const double again = halvex::LeadingNumber(written);
    if (std::isfinite(v) && v != 0 && std::fabs(again - v) > std::fabs(v) * 1e-14)
        std::abort();
    (void)halvex::RoundToInt32(v);
    (void)halvex::NumberText(float(v));
    return 0;
}

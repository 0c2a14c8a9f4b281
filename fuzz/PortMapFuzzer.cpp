// SPDX-License-Identifier: GPL-3.0-or-later
#include "FuzzInput.h"

#include "generator/PortMap.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const halvex::PortMap map = halvex::PortMap::Parse(halvex::SplitLines(halvex::fuzz::Text(data, size)));
    // Channels use port numbers 1 to 127, so 0 and 128 ask just outside that range.
    for (int port : {0, 1, 64, 127, 128})
        (void)map.entry(port);
    return 0;
}

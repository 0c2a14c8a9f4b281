// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "support/TextFile.h"

#include <QString>

#include <cstddef>
#include <cstdint>

namespace halvex::fuzz {

// Outside files are single-byte text: every byte sequence is a possible file.
inline QString Text(const std::uint8_t* data, std::size_t size) {
    return DecodeWindows1252(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
}

} // namespace halvex::fuzz

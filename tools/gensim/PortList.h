#pragma once

#include <QList>
#include <QStringView>

#include <optional>

namespace halvex {

// Reads a list of port numbers and ranges such as "1-8" or "1,3,5-7". Every number is 1 to 127; a
// range runs upwards. The result is sorted without repeats; nothing when the text does not fit.
std::optional<QList<int>> ParsePortList(QStringView text);

} // namespace halvex

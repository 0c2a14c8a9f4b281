// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLoggingCategory>

namespace halvex {

// Diagnostics of the operator's operations: files and reports an operation could not write.
Q_DECLARE_LOGGING_CATEGORY(lcOperations)

} // namespace halvex

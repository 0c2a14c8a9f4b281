// SPDX-License-Identifier: GPL-3.0-or-later
#include "operations/OperationsLog.h"

namespace halvex {

Q_LOGGING_CATEGORY(lcOperations, "halvex.operations", QtInfoMsg)

} // namespace halvex

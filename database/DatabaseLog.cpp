// SPDX-License-Identifier: GPL-3.0-or-later
#include "database/DatabaseLog.h"

namespace halvex {

Q_LOGGING_CATEGORY(lcDatabase, "halvex.database", QtInfoMsg)

} // namespace halvex

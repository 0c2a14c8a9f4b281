// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLoggingCategory>

namespace halvex {

// Diagnostics of the database folder: loads, refused lines, unreadable files.
Q_DECLARE_LOGGING_CATEGORY(lcDatabase)

} // namespace halvex

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLoggingCategory>

namespace halvex {

Q_DECLARE_LOGGING_CATEGORY(lcI18n)

} // namespace halvex

// SPDX-License-Identifier: GPL-3.0-or-later
#include "i18n/LanguageLog.h"

namespace halvex {

Q_LOGGING_CATEGORY(lcI18n, "halvex.i18n", QtInfoMsg)

} // namespace halvex

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLoggingCategory>

// halvex.generator: the command lines sent and what the ports report. Debug output is off unless
// QT_LOGGING_RULES="halvex.generator.debug=true" asks for it.
Q_DECLARE_LOGGING_CATEGORY(lcGenerator)

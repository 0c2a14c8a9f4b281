// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "reporting/MailService.h"

#include <memory>

namespace halvex {

// The platform's mail service: a sendmail-compatible program on Linux, the default mail program
// through Simple MAPI on Windows.
std::unique_ptr<NotifyingMailService> MakeSystemMailService();

} // namespace halvex

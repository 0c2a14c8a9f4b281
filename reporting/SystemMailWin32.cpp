// SPDX-License-Identifier: GPL-3.0-or-later
#include "reporting/MapiMailService.h"
#include "reporting/SystemMail.h"

namespace halvex {

std::unique_ptr<NotifyingMailService> MakeSystemMailService() {
    return std::make_unique<MapiMailService>();
}

} // namespace halvex

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "reporting/MailService.h"

#include <vector>

namespace halvex::test {

// Keeps each message in the order it was sent and delivers nothing, so none is ever pending or
// left to abandon.
class FakeMailService : public MailService {
public:
    void send(const MailMessage& message) override { sent.push_back(message); }
    int pending() const override { return 0; }
    std::vector<MailMessage> abandon() override { return {}; }
    std::vector<MailMessage> sent;
};

} // namespace halvex::test

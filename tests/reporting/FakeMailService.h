#pragma once

#include "reporting/MailService.h"

#include <vector>

namespace halvex::test {

class FakeMailService : public MailService {
public:
    void send(const MailMessage& message) override { sent.push_back(message); }
    std::vector<MailMessage> sent;
};

} // namespace halvex::test

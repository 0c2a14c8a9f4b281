// SPDX-License-Identifier: GPL-3.0-or-later
#include "reporting/MailService.h"

#include <utility>

namespace halvex {

void NotifyingMailService::send(const MailMessage& message) {
    queue_.push_back(message);
    if (!busy_)
        startNext();
}

std::vector<MailMessage> NotifyingMailService::TakeUnsent() {
    std::vector<MailMessage> left;
    if (busy_)
        left.push_back(current_);
    left.insert(left.end(), queue_.begin(), queue_.end());
    queue_.clear();
    forgetFailures();
    return left;
}

bool NotifyingMailService::TakeNext() {
    busy_ = !queue_.empty();
    if (busy_) {
        current_ = queue_.front();
        queue_.pop_front();
    }
    return busy_;
}

bool IsSafeMailMessage(const MailMessage& message) {
    return IsSafeMailAddress(message.to) && !message.subject.contains(u'\n') &&
           !message.subject.contains(u'\r');
}

void NotifyingMailService::tried(const MailMessage& message, bool ok, const QString& why,
                                 std::optional<int> next) {
    if (!ok) {
        if (onFailure_)
            onFailure_(message.to, why);
        reportFailures_.append({message.to, why});
    }
    const bool reportDone = message.report == 0 || !next || *next != message.report;
    if (reportDone && !reportFailures_.isEmpty()) {
        const QList<MailFailure> failed = std::exchange(reportFailures_, {});
        if (onReportFailure_)
            onReportFailure_(failed);
    }
}

} // namespace halvex

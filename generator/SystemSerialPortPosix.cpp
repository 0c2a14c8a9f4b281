// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/SystemSerialPort.h"

#include "generator/QtSerialPort.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>

namespace halvex {

std::unique_ptr<SerialPort> MakeSystemSerialPort() {
    return std::make_unique<QtSerialPort>();
}

void PrepareSystemSerialPorts() {
    // A descriptor placed at the top of the room grows the table to hold it; closing it leaves the
    // table as large. The limit on open descriptors caps the room.
    int highest = ReservedDescriptors - 1;
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        highest = int(std::min<rlim_t>(rlim_t(highest), limit.rlim_cur - 1));
    const int base = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (base < 0)
        return;
    const int top = ::fcntl(base, F_DUPFD_CLOEXEC, highest);
    if (top >= 0)
        ::close(top);
    ::close(base);
}

} // namespace halvex

// SPDX-License-Identifier: GPL-3.0-or-later
// A peer of a serial port for tests of what a killed program leaves behind on the simulated bank.
//
//   gensim_serial_peer hold PATH   opens PATH as the program does, writes "bw1", prints "open" and waits
//                                  to be killed
//   gensim_serial_peer try PATH    opens PATH as a plain program would
//   gensim_serial_peer port PATH   opens PATH as the program does and writes "bw2"
//
// "try" and "port" first give up the superuser's way past a terminal's exclusive mode, so that they see
// what any user would. Exit 0 when the port opened (and the line went out), 1 when it was refused, 77
// when the way past exclusive mode cannot be given up.
#include "generator/PortMap.h"
#include "generator/QtSerialPort.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Takes CAP_SYS_ADMIN out of this process's capabilities; true once it is gone.
bool DropAdmin() {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
    if (::syscall(SYS_capget, &header, data) != 0)
        return false;
    const unsigned bit = 1u << (CAP_SYS_ADMIN % 32);
    auto& word = data[CAP_SYS_ADMIN / 32];
    word.effective &= ~bit;
    word.permitted &= ~bit;
    word.inheritable &= ~bit;
    if (::syscall(SYS_capset, &header, data) != 0)
        return false;
    return ::syscall(SYS_capget, &header, data) == 0 && !(data[CAP_SYS_ADMIN / 32].effective & bit);
}

int Usage() {
    std::fprintf(stderr, "usage: gensim_serial_peer hold|try|port PATH\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3)
        return Usage();
    const QString mode = args[1], path = args[2];
    if (mode != "hold" && mode != "try" && mode != "port")
        return Usage();
    if (mode != "hold" && !DropAdmin())
        return 77;

    if (mode == "try") {
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (fd < 0) {
            std::fprintf(stderr, "gensim_serial_peer: %s: %s\n", qPrintable(path), std::strerror(errno));
            return 1;
        }
        ::close(fd);
        return 0;
    }

    halvex::QtSerialPort port(halvex::PortMap::Parse({"1=" + path}));
    port.setPortNumber(1);
    port.setLineSettings({19200, 8, halvex::LineSettings::Parity::None, halvex::LineSettings::StopBits::One});
    if (!port.open()) {
        std::fprintf(stderr, "gensim_serial_peer: %s\n", qPrintable(port.errorText()));
        return 1;
    }
    port.resetBeforeWrite();
    if (!port.write(mode == "hold" ? "bw1\n" : "bw2\n"))
        return 1;
    QElapsedTimer clock;
    clock.start();
    while (port.bytesWaiting() > 0 && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    if (mode == "port")
        return 0;
    std::printf("open\n");
    std::fflush(stdout);
    return app.exec();
}

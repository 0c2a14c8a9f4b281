// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/QtSerialPort.h"

#include "generator/GeneratorLog.h"
#include "generator/GeneratorModel.h"

#include <QDir>
#include <QFileInfo>
#include <QSerialPortInfo>
#include <QThread>

#include <cerrno>

#ifdef Q_OS_UNIX
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace halvex {

namespace {

// The path the serial layer opens for a port name: a name without "/" lives in /dev.
QString SystemLocation(const QString& path) {
#ifdef Q_OS_UNIX
    if (!path.startsWith(u'/'))
        return QStringLiteral("/dev/") + path;
#endif
    return path;
}

QSerialPortInfo FindPortInfo(const QString& path) {
    const QString location = SystemLocation(path);
    QString resolved = location;
#ifdef Q_OS_UNIX
    // /dev/serial/by-id/... and other links name the same device as the tty they point at.
    const QString canonical = QFileInfo(location).canonicalFilePath();
    if (!canonical.isEmpty())
        resolved = canonical;
#endif
    const auto ports = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo& info : ports)
        if (info.systemLocation() == resolved || info.systemLocation() == location || info.portName() == path)
            return info;
    return QSerialPortInfo();
}

bool DeviceExists(const QString& path) {
#ifdef Q_OS_UNIX
    struct stat st {};
    return ::stat(QFile::encodeName(SystemLocation(path)).constData(), &st) == 0 && S_ISCHR(st.st_mode);
#else
    return !FindPortInfo(path).isNull();
#endif
}

// Whether this user may not open the device for writing. The serial layer reports a device that another
// program holds (its lock file, exclusive mode) with the same error as one whose mode refuses this user;
// only the second is mended by group membership.
bool AccessRefused(const QString& path) {
#ifdef Q_OS_UNIX
    return ::access(QFile::encodeName(SystemLocation(path)).constData(), W_OK) != 0 && errno == EACCES;
#else
    Q_UNUSED(path);
    return true;
#endif
}

QSerialPort::Parity QtParity(LineSettings::Parity p) {
    switch (p) {
    case LineSettings::Parity::Even:
        return QSerialPort::EvenParity;
    case LineSettings::Parity::Odd:
        return QSerialPort::OddParity;
    case LineSettings::Parity::Mark:
        return QSerialPort::MarkParity;
    case LineSettings::Parity::Space:
        return QSerialPort::SpaceParity;
    case LineSettings::Parity::None:
        break;
    }
    return QSerialPort::NoParity;
}

QSerialPort::StopBits QtStopBits(LineSettings::StopBits s) {
    switch (s) {
    case LineSettings::StopBits::OneAndHalf:
        return QSerialPort::OneAndHalfStop;
    case LineSettings::StopBits::Two:
        return QSerialPort::TwoStop;
    default:
        return QSerialPort::OneStop;
    }
}

// Before open these are kept and applied by open(); on an open port they change the line at once.
void ApplySettings(QSerialPort& port, const LineSettings& settings) {
    port.setBaudRate(settings.baudRate);
    port.setParity(QtParity(settings.parity));
    port.setDataBits(QSerialPort::DataBits(settings.dataBits));
    port.setStopBits(QtStopBits(settings.stopBits));
    port.setFlowControl(QSerialPort::NoFlowControl);
}

#ifdef Q_OS_UNIX
QString IdentityOf(const struct stat& st) {
    if (S_ISCHR(st.st_mode))
        return QStringLiteral("device %1").arg(quint64(st.st_rdev));
    return QStringLiteral("file %1:%2").arg(quint64(st.st_dev)).arg(quint64(st.st_ino));
}
#endif

// Marks the port's own calls into QSerialPort: the errors they raise are theirs to report.
struct CallGuard {
    bool& flag;
    bool before;
    explicit CallGuard(bool& f) : flag(f), before(f) { flag = true; }
    ~CallGuard() { flag = before; }
};

} // namespace

QString SerialDeviceName(const PortMapEntry& entry) {
    if (entry.path.isEmpty())
        return {};
    // A mapped name stands for a device that is there; a mapping left behind by a bank that has gone
    // names nothing, so no one writes commands into whatever terminal gets that path next.
    if (!entry.deviceName.isEmpty())
        return DeviceExists(entry.path) ? entry.deviceName : QString();
#ifdef Q_OS_UNIX
    // Asking the system for its serial devices takes milliseconds; most of the 127 ports have none.
    if (!DeviceExists(entry.path))
        return {};
#endif
    const QSerialPortInfo info = FindPortInfo(entry.path);
    if (info.isNull())
        return {};
    if (info.hasVendorIdentifier())
        if (auto adapter = AdapterNameForVendor(info.vendorIdentifier()))
            return *adapter;
    return info.description().isEmpty() ? info.manufacturer() : info.description();
}

QString SerialDeviceIdentity(const PortMapEntry& entry) {
    if (entry.path.isEmpty())
        return {};
#ifdef Q_OS_UNIX
    // stat() follows every link, so /dev/serial/by-id/..., a link of the simulated bank and the tty itself
    // all come to the same device number.
    struct stat st {};
    if (::stat(QFile::encodeName(SystemLocation(entry.path)).constData(), &st) != 0)
        return {};
    return IdentityOf(st);
#else
    // COM3, com3 and \\.\COM3 open the same port.
    QString name = entry.path.toUpper();
    if (name.startsWith(QStringLiteral("\\\\.\\")))
        name = name.mid(4);
    return name;
#endif
}

QtSerialPort::QtSerialPort() : port_(std::make_unique<QSerialPort>()), home_(QThread::currentThread()) {
    Watch(*port_);
}

QtSerialPort::QtSerialPort(PortMap map) : QtSerialPort() {
    map_ = std::move(map);
}

QtSerialPort::~QtSerialPort() {
    // The destructor of QSerialPort closes the port; no error of that is reported to anyone.
    QObject::disconnect(port_.get(), nullptr, nullptr, nullptr);
}

void QtSerialPort::Watch(QSerialPort& port) {
    QObject::connect(&port, &QSerialPort::errorOccurred, &port,
                     [this](QSerialPort::SerialPortError e) { OnError(e); });
}

void QtSerialPort::setPortNumber(int portNumber) {
    number_ = portNumber;
    entry_ =
        map_ ? map_->entry(portNumber) : PortMap::LoadUnlessUnchanged(QDir::currentPath()).entry(portNumber);
}

QString QtSerialPort::description() {
    return SerialDeviceName(entry_);
}

QString QtSerialPort::deviceIdentity() {
    return SerialDeviceIdentity(entry_);
}

void QtSerialPort::setLineSettings(const LineSettings& settings) {
    settings_ = settings;
    const CallGuard guard(inCall_);
    ApplySettings(*port_, settings_);
}

bool QtSerialPort::open() {
    if (port_->isOpen())
        return true;
    prepareOpen();
    return finishOpen();
}

void QtSerialPort::prepareOpen() {
    // Touches nothing but opening_ and a port object of its own: the port's own thread goes on writing
    // to (and failing on) the closed port_ meanwhile.
    opening_ = Opening{};
    opening_.prepared = true;
    if (entry_.path.isEmpty())
        return;
    auto port = std::make_unique<QSerialPort>();
    port->setPortName(SystemLocation(entry_.path));
    ApplySettings(*port, settings_);
    if (!port->open(QIODevice::WriteOnly)) {
        // The serial layer says "permission" both for a device whose mode refuses this user and for one
        // that another program holds (its lock file, or the device busy in exclusive use).
        opening_.permission = port->error() == QSerialPort::PermissionError;
        opening_.refused = opening_.permission && AccessRefused(entry_.path);
        opening_.errorText = port->errorString();
        return;
    }
    // The kernel may raise DTR and RTS as the device opens; Qt gives no way to open with them low, so they
    // are lowered at once. A pseudo-terminal has no modem lines and refuses; that is no fault.
    port->setDataTerminalReady(false);
    port->setRequestToSend(false);
    port->clearError();
    // What the port holds is asked of the open descriptor: the path may reach another device by now.
#ifdef Q_OS_UNIX
    struct stat st {};
    opening_.held = ::fstat(int(port->handle()), &st) == 0 ? IdentityOf(st) : QString();
#else
    opening_.held = SerialDeviceIdentity(entry_);
#endif
    port->moveToThread(home_);
    opening_.port = std::move(port);
}

bool QtSerialPort::finishOpen() {
    if (port_->isOpen()) {
        opening_ = Opening{};
        return true;
    }
    if (!opening_.prepared)
        prepareOpen();
    Opening done = std::move(opening_);
    opening_ = Opening{};
    const CallGuard guard(inCall_);
    accessDenied_ = false;
    heldElsewhere_ = false;
    if (entry_.path.isEmpty())
        return Fail(QStringLiteral("no port number selected"));
    goneText_.clear();
    if (!done.port) {
        accessDenied_ = done.refused;
        heldElsewhere_ = done.permission && !done.refused;
        return Fail(QStringLiteral("cannot open %1: %2").arg(entry_.path, done.errorText));
    }
    QObject::disconnect(port_.get(), nullptr, nullptr, nullptr);
    port_ = std::move(done.port);
    Watch(*port_);
    error_.clear();
    held_ = done.held;
    qCDebug(lcGenerator) << "port" << number_ << "open on" << entry_.path << LineSettingsText(settings_);
    return true;
}

void QtSerialPort::resetBeforeWrite() {
    // Clearing an error the serial layer does not hold would still announce "no error" to the watcher;
    // at 127 ports times 66 ticks a second that is a tenth of the tick.
    if (port_->error() != QSerialPort::NoError)
        port_->clearError();
    error_.clear();
}

bool QtSerialPort::Fail(const QString& text) {
    ++failures_;
    error_ = text;
    qCDebug(lcGenerator) << "port" << number_ << "failed:" << text;
    return false;
}

bool QtSerialPort::DeviceGone() const {
#ifdef Q_OS_UNIX
    const int fd = int(port_->handle());
    if (fd < 0)
        return true;
    pollfd p{fd, POLLOUT, 0};
    if (::poll(&p, 1, 0) < 0)
        return false;
    return (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
#else
    const auto e = port_->error();
    return e == QSerialPort::ResourceError || e == QSerialPort::DeviceNotFoundError;
#endif
}

void QtSerialPort::CloseGone(const QString& text) {
    goneText_ = QStringLiteral("device gone from %1: %2").arg(entry_.path, text);
    qCWarning(lcGenerator) << "port" << number_ << goneText_;
    port_->close();
}

void QtSerialPort::OnError(QSerialPort::SerialPortError error) {
    // Failures of this port's own calls are reported by those calls; this sees the ones that happen
    // later, when the event loop hands the device the bytes that were waiting.
    if (inCall_ || error == QSerialPort::NoError || !port_->isOpen())
        return;
    ++failures_;
    error_ = port_->errorString();
    qCDebug(lcGenerator) << "port" << number_ << "error" << error << error_;
    if (DeviceGone()) {
        // Closing inside QSerialPort's own notification is not safe; the next turn of the loop does it.
        const QString text = error_;
        QMetaObject::invokeMethod(
            port_.get(),
            [this, text] {
                if (port_->isOpen())
                    CloseGone(text);
            },
            Qt::QueuedConnection);
    }
}

bool QtSerialPort::hungUp() {
    if (!port_->isOpen())
        return !goneText_.isEmpty();
    if (!DeviceGone())
        return false;
    const CallGuard guard(inCall_);
    CloseGone(QStringLiteral("hung up"));
    error_ = goneText_;
    return true;
}

bool QtSerialPort::write(const QByteArray& bytes) {
    if (!port_->isOpen())
        return Fail(goneText_.isEmpty() ? QStringLiteral("port %1 is not open").arg(number_) : goneText_);
    const CallGuard guard(inCall_);

    // Whether the device has gone is asked only when a write fails, and by the watch (hungUp()): a
    // write to a pulled adapter fails by itself, so asking before every write would only cost a system
    // call per command.
    if (port_->bytesToWrite() > 0)
        port_->flush();
    const qint64 waiting = port_->bytesToWrite();
    if (waiting + bytes.size() > QueueLimit)
        return Fail(QStringLiteral("%1 bytes already wait for %2").arg(waiting).arg(entry_.path));
    QByteArray rest = bytes;
#ifdef Q_OS_UNIX
    // With nothing queued the device takes the line at once, as it nearly always does: handed over
    // directly, the write costs one system call. Queueing it in the serial layer first would wake the
    // event loop to watch the device for every command, only to find the queue empty again.
    if (waiting == 0) {
        const ssize_t written = ::write(int(port_->handle()), bytes.constData(), std::size_t(bytes.size()));
        if (written == bytes.size())
            return true;
        if (written < 0 && errno != EAGAIN && errno != EINTR) {
            const QString text = qt_error_string(errno);
            if (DeviceGone()) {
                CloseGone(text);
                return Fail(goneText_);
            }
            return Fail(text);
        }
        // What the device did not take waits in the queue; the event loop sends it.
        if (written > 0)
            rest = bytes.mid(written);
    }
#endif
    if (port_->write(rest) != rest.size())
        return Fail(port_->errorString());
    if (!port_->flush() && port_->error() != QSerialPort::NoError) {
        const QString text = port_->errorString();
        if (DeviceGone()) {
            CloseGone(text);
            return Fail(goneText_);
        }
        // A device that takes nothing just now keeps the bytes queued; the event loop sends them.
        if (text == qt_error_string(EAGAIN)) {
            port_->clearError();
            return true;
        }
        // Bytes of a write that reported failure must not reach the generator later.
        port_->clear(QSerialPort::Output);
        return Fail(text);
    }
    return true;
}

} // namespace halvex

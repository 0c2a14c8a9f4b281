// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/Win32SerialPort.h"

#include "generator/GeneratorLog.h"
#include "generator/GeneratorModel.h"

#include <QDir>
#include <QWinEventNotifier>

#include <windows.h>

#include <setupapi.h>

namespace halvex {

namespace {

// The device manager's class of serial and parallel ports, {4d36e978-e325-11ce-bfc1-08002be10318}.
constexpr GUID PortsClass = {0x4d36e978, 0xe325, 0x11ce, {0xbf, 0xc1, 0x08, 0x00, 0x2b, 0xe1, 0x03, 0x18}};

QString SystemErrorText(DWORD code) {
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                            FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    QString message = length > 0 ? QString::fromWCharArray(text, int(length)).trimmed() : QString();
    LocalFree(text);
    if (message.isEmpty())
        message = QStringLiteral("system error %1").arg(code);
    return message;
}

QString RegistryText(HDEVINFO set, SP_DEVINFO_DATA& device, DWORD property) {
    wchar_t buffer[1024] = {};
    DWORD type = 0;
    if (!SetupDiGetDeviceRegistryPropertyW(set, &device, property, &type, reinterpret_cast<BYTE*>(buffer),
                                           sizeof buffer - sizeof(wchar_t), nullptr))
        return {};
    // A multi-string gives its first string, which is the most specific hardware id.
    return QString::fromWCharArray(buffer);
}

QString PortNameOf(HDEVINFO set, SP_DEVINFO_DATA& device) {
    const HKEY key = SetupDiOpenDevRegKey(set, &device, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_READ);
    if (key == INVALID_HANDLE_VALUE)
        return {};
    wchar_t buffer[256] = {};
    DWORD size = sizeof buffer - sizeof(wchar_t);
    DWORD type = 0;
    QString name;
    if (RegQueryValueExW(key, L"PortName", nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) ==
            ERROR_SUCCESS &&
        type == REG_SZ)
        name = QString::fromWCharArray(buffer);
    RegCloseKey(key);
    return name;
}

// The kernel device a DOS port name leads to ("\Device\Serial0"); empty when the system has no such name.
QString DosDeviceTarget(const QString& portName) {
    wchar_t target[512] = {};
    const std::wstring name = portName.toStdWString();
    if (QueryDosDeviceW(name.c_str(), target, DWORD(std::size(target))) == 0)
        return {};
    return QString::fromWCharArray(target);
}

QString OpenPath(const QString& portName) {
    return portName.startsWith(QStringLiteral("\\\\")) ? portName : QStringLiteral("\\\\.\\") + portName;
}

BYTE Win32Parity(LineSettings::Parity p) {
    switch (p) {
    case LineSettings::Parity::Even:
        return EVENPARITY;
    case LineSettings::Parity::Odd:
        return ODDPARITY;
    case LineSettings::Parity::Mark:
        return MARKPARITY;
    case LineSettings::Parity::Space:
        return SPACEPARITY;
    case LineSettings::Parity::None:
        break;
    }
    return NOPARITY;
}

BYTE Win32StopBits(LineSettings::StopBits s) {
    switch (s) {
    case LineSettings::StopBits::OneAndHalf:
        return ONE5STOPBITS;
    case LineSettings::StopBits::Two:
        return TWOSTOPBITS;
    default:
        return ONESTOPBIT;
    }
}

} // namespace

// The open handle and the one write the system is working on. The write's bytes and its OVERLAPPED stay
// here, untouched, until the system says it is done with them.
struct Win32SerialPort::Line {
    HANDLE handle = INVALID_HANDLE_VALUE;
    OVERLAPPED overlapped{};
    HANDLE done = nullptr; // signalled when the write in flight ends
    QByteArray inFlight;
    QByteArray queue; // bytes not yet handed to the system
    std::unique_ptr<QWinEventNotifier> notifier;

    Line() { done = CreateEventW(nullptr, TRUE, FALSE, nullptr); }
    ~Line() {
        Close();
        if (done)
            CloseHandle(done);
    }
    Line(const Line&) = delete;
    Line& operator=(const Line&) = delete;

    bool isOpen() const { return handle != INVALID_HANDLE_VALUE; }

    void Close() {
        if (!isOpen())
            return;
        if (notifier)
            notifier->setEnabled(false);
        if (!inFlight.isEmpty()) {
            // The system may still read the buffer: the write is called off and waited for.
            CancelIoEx(handle, &overlapped);
            DWORD written = 0;
            GetOverlappedResult(handle, &overlapped, &written, TRUE);
            inFlight.clear();
        }
        queue.clear();
        CloseHandle(handle);
        handle = INVALID_HANDLE_VALUE;
    }
};

Win32SerialPort::Win32SerialPort() : line_(std::make_unique<Line>()) {
    line_->notifier = std::make_unique<QWinEventNotifier>(line_->done);
    line_->notifier->setEnabled(false);
    QObject::connect(line_->notifier.get(), &QWinEventNotifier::activated, line_->notifier.get(), [this] {
        // A background write ended: the next part of the queue follows.
        if (!isOpen() || DrainOrFail())
            return;
        ++failures_;
        qCDebug(lcGenerator) << "port" << number_ << "error" << error_;
    });
}

Win32SerialPort::Win32SerialPort(PortMap map) : Win32SerialPort() {
    map_ = std::move(map);
}

Win32SerialPort::~Win32SerialPort() = default;

void Win32SerialPort::setPortNumber(int portNumber) {
    number_ = portNumber;
    entry_ = map_ ? map_->entry(portNumber) : PortMap::Load(QDir::currentPath()).entry(portNumber);
}

QString Win32SerialPort::description() {
    if (entry_.path.isEmpty())
        return {};
    const QString name = Win32PortName(entry_.path);
    const QList<Win32PortDevice> devices = Win32PortDevices();
    const bool dosName = !entry_.deviceName.isEmpty() && !DosDeviceTarget(name).isEmpty();
    return Win32DeviceName(entry_, devices, dosName);
}

QString Win32SerialPort::deviceIdentity() {
    if (entry_.path.isEmpty())
        return {};
    // The kernel device behind the name, so that two names of one port are one device; a port the system
    // gives no DOS name (Wine's links) is told by its name.
    const QString name = Win32PortName(entry_.path).toUpper();
    const QString target = DosDeviceTarget(name);
    return target.isEmpty() ? name : target;
}

QString Win32SerialPort::heldDevice() const {
    return isOpen() ? held_ : QString();
}

bool Win32SerialPort::isOpen() const {
    return line_->isOpen();
}

void Win32SerialPort::setLineSettings(const LineSettings& settings) {
    settings_ = settings;
    if (isOpen() && !Apply())
        Fail(QStringLiteral("cannot set %1 on %2").arg(LineSettingsText(settings_), entry_.path));
}

bool Win32SerialPort::Apply() {
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    if (!GetCommState(line_->handle, &dcb))
        return false;
    dcb.BaudRate = DWORD(settings_.baudRate);
    dcb.ByteSize = BYTE(settings_.dataBits);
    dcb.Parity = Win32Parity(settings_.parity);
    dcb.fParity = settings_.parity != LineSettings::Parity::None;
    dcb.StopBits = Win32StopBits(settings_.stopBits);
    dcb.fBinary = TRUE;
    // No handshaking of any kind, and DTR and RTS held low: some adapters reset what hangs on them when
    // DTR rises.
    dcb.fOutxCtsFlow = FALSE;
    dcb.fOutxDsrFlow = FALSE;
    dcb.fDsrSensitivity = FALSE;
    dcb.fOutX = FALSE;
    dcb.fInX = FALSE;
    dcb.fDtrControl = DTR_CONTROL_DISABLE;
    dcb.fRtsControl = RTS_CONTROL_DISABLE;
    dcb.fAbortOnError = FALSE;
    return SetCommState(line_->handle, &dcb) != 0;
}

bool Win32SerialPort::open() {
    if (isOpen())
        return true;
    heldElsewhere_ = false;
    if (entry_.path.isEmpty())
        return Fail(QStringLiteral("no port number selected"));
    const std::wstring path = OpenPath(Win32PortName(entry_.path)).toStdWString();
    // Read access too: without it the system refuses to set the line.
    const HANDLE handle = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_OVERLAPPED, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
        heldElsewhere_ = Win32HeldElsewhere(code);
        return Fail(QStringLiteral("cannot open %1: %2").arg(entry_.path, SystemErrorText(code)));
    }
    line_->handle = handle;
    goneText_.clear();
    if (!Apply()) {
        const DWORD code = GetLastError();
        line_->Close();
        return Fail(QStringLiteral("cannot set %1 on %2: %3")
                        .arg(LineSettingsText(settings_), entry_.path, SystemErrorText(code)));
    }
    // No write ever waits for a timeout: it ends when the device has taken its bytes.
    COMMTIMEOUTS timeouts{};
    timeouts.ReadIntervalTimeout = MAXDWORD;
    SetCommTimeouts(handle, &timeouts);
    // The line may have come up with the modem lines raised; a port without them (a pseudo-terminal behind
    // Wine) refuses, which is no fault.
    EscapeCommFunction(handle, CLRDTR);
    EscapeCommFunction(handle, CLRRTS);
    PurgeComm(handle, PURGE_TXCLEAR);
    error_.clear();
    held_ = deviceIdentity();
    line_->notifier->setEnabled(true);
    qCDebug(lcGenerator) << "port" << number_ << "open on" << entry_.path << LineSettingsText(settings_);
    return true;
}

void Win32SerialPort::resetBeforeWrite() {
    error_.clear();
}

bool Win32SerialPort::Fail(const QString& text) {
    ++failures_;
    error_ = text;
    qCDebug(lcGenerator) << "port" << number_ << "failed:" << text;
    return false;
}

void Win32SerialPort::CloseGone(const QString& text) {
    goneText_ = QStringLiteral("device gone from %1: %2").arg(entry_.path, text);
    qCWarning(lcGenerator) << "port" << number_ << goneText_;
    line_->Close();
}

bool Win32SerialPort::Gone() {
    DWORD errors = 0;
    COMSTAT status{};
    if (ClearCommError(line_->handle, &errors, &status))
        return false;
    CloseGone(SystemErrorText(GetLastError()));
    error_ = goneText_;
    return true;
}

bool Win32SerialPort::Drain() {
    Line& line = *line_;
    for (;;) {
        if (!line.inFlight.isEmpty()) {
            DWORD written = 0;
            if (!GetOverlappedResult(line.handle, &line.overlapped, &written, FALSE)) {
                const DWORD code = GetLastError();
                if (code == ERROR_IO_INCOMPLETE)
                    return true;
                line.inFlight.clear();
                error_ = SystemErrorText(code);
                return false;
            }
            // Without write timeouts a write ends only when the device has taken all of it.
            line.inFlight.clear();
        }
        if (line.queue.isEmpty()) {
            // Nothing more to send: the event rests until the next write starts.
            ResetEvent(line.done);
            return true;
        }
        line.inFlight = std::exchange(line.queue, QByteArray());
        ResetEvent(line.done);
        line.overlapped = OVERLAPPED{};
        line.overlapped.hEvent = line.done;
        if (!WriteFile(line.handle, line.inFlight.constData(), DWORD(line.inFlight.size()), nullptr,
                       &line.overlapped)) {
            const DWORD code = GetLastError();
            if (code == ERROR_IO_PENDING)
                return true;
            line.inFlight.clear();
            error_ = SystemErrorText(code);
            return false;
        }
        // Finished at once; the result is taken on the next turn.
    }
}

bool Win32SerialPort::DrainOrFail() {
    if (Drain())
        return true;
    const QString text = error_;
    // A failed write closes the port when the device has gone; otherwise what waited is dropped rather
    // than sent late.
    if (Gone())
        return false;
    line_->queue.clear();
    error_ = text;
    return false;
}

qint64 Win32SerialPort::bytesWaiting() {
    if (isOpen())
        DrainOrFail();
    return line_->inFlight.size() + line_->queue.size();
}

bool Win32SerialPort::hungUp() {
    if (!isOpen())
        return !goneText_.isEmpty();
    if (!DrainOrFail())
        return !isOpen();
    return Gone();
}

bool Win32SerialPort::write(const QByteArray& bytes) {
    if (!isOpen())
        return Fail(goneText_.isEmpty() ? QStringLiteral("port %1 is not open").arg(number_) : goneText_);
    if (!DrainOrFail())
        return Fail(error_);
    const qint64 waiting = line_->inFlight.size() + line_->queue.size();
    if (waiting + bytes.size() > QueueLimit)
        return Fail(QStringLiteral("%1 bytes already wait for %2").arg(waiting).arg(entry_.path));
    line_->queue.append(bytes);
    if (!DrainOrFail())
        return Fail(error_);
    return true;
}

QList<Win32PortDevice> Win32PortDevices() {
    QList<Win32PortDevice> devices;
    const HDEVINFO set = SetupDiGetClassDevsW(&PortsClass, nullptr, nullptr, DIGCF_PRESENT);
    if (set == INVALID_HANDLE_VALUE)
        return devices;
    SP_DEVINFO_DATA device{};
    device.cbSize = sizeof device;
    for (DWORD i = 0; SetupDiEnumDeviceInfo(set, i, &device); ++i) {
        Win32PortDevice d;
        d.portName = PortNameOf(set, device);
        if (d.portName.isEmpty())
            continue; // a printer port or a device without a COM name
        d.friendlyName = RegistryText(set, device, SPDRP_FRIENDLYNAME);
        d.description = RegistryText(set, device, SPDRP_DEVICEDESC);
        d.manufacturer = RegistryText(set, device, SPDRP_MFG);
        d.usbVendor = UsbVendorOfHardwareId(RegistryText(set, device, SPDRP_HARDWAREID));
        devices.append(d);
    }
    SetupDiDestroyDeviceInfoList(set);
    return devices;
}

QString Win32PortName(const QString& path) {
    QString name = path.trimmed();
    if (name.startsWith(QStringLiteral("\\\\.\\")))
        name = name.mid(4);
    if (name.startsWith(QStringLiteral("COM"), Qt::CaseInsensitive))
        name = QStringLiteral("COM") + name.mid(3);
    return name;
}

std::optional<quint16> UsbVendorOfHardwareId(QStringView hardwareId) {
    const qsizetype at = hardwareId.indexOf(u"VID_", 0, Qt::CaseInsensitive);
    if (at < 0)
        return std::nullopt;
    const QStringView digits = hardwareId.mid(at + 4, 4);
    bool ok = digits.size() == 4;
    const uint vendor = ok ? digits.toUInt(&ok, 16) : 0;
    if (!ok)
        return std::nullopt;
    return quint16(vendor);
}

QString Win32DeviceName(const PortMapEntry& entry, const QList<Win32PortDevice>& devices, bool dosName) {
    if (entry.path.isEmpty())
        return {};
    const QString name = Win32PortName(entry.path);
    const Win32PortDevice* found = nullptr;
    for (const Win32PortDevice& d : devices)
        if (Win32PortName(d.portName) == name)
            found = &d;
    // A mapped name stands for a port that is there; a mapping whose port has gone names nothing.
    if (!entry.deviceName.isEmpty())
        return found || dosName ? entry.deviceName : QString();
    if (!found)
        return {};
    if (found->usbVendor)
        if (auto adapter = AdapterNameForVendor(*found->usbVendor))
            return *adapter;
    if (!found->friendlyName.isEmpty())
        return found->friendlyName;
    return found->description.isEmpty() ? found->manufacturer : found->description;
}

bool Win32HeldElsewhere(unsigned long error) {
    // A COM port is opened by one program at a time; the next one is told "access denied".
    return error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION || error == ERROR_BUSY;
}

} // namespace halvex

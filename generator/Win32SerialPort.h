// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "generator/LineSettings.h"
#include "generator/PortMap.h"
#include "generator/SerialPort.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace halvex {

// A generator's port on Windows, on the Win32 communications functions: COMn is opened as \\.\COMn, so
// COM10 and above work as well as COM1.
//
// As on Linux the port is opened for writing only and never read; DTR and RTS stay low and no handshaking
// is used. Writes never wait for the device: a write hands its bytes to the system in the background
// (overlapped) and returns; what the device has not taken yet waits in a queue of at most QueueLimit
// bytes. A write fails (false, counted, errorText() says why) when the port is not open, when its device
// has gone (the adapter was pulled out: the port is then closed) or when the queue would grow past
// QueueLimit. Whether the device is still there is asked with ClearCommError, which fails once the
// adapter is gone.
class Win32SerialPort : public SerialPort {
public:
    static constexpr qint64 QueueLimit = 4096;

    // Reads SerialPorts.txt from the working directory each time a port number is selected.
    Win32SerialPort();
    // Uses `map` instead of the working directory's file.
    explicit Win32SerialPort(PortMap map);
    ~Win32SerialPort() override;
    Win32SerialPort(const Win32SerialPort&) = delete;
    Win32SerialPort& operator=(const Win32SerialPort&) = delete;

    void setPortNumber(int portNumber) override;
    int portNumber() const override { return number_; }
    QString description() override;
    QString deviceIdentity() override;
    QString heldDevice() const override;
    void setLineSettings(const LineSettings& settings) override;
    bool open() override;
    bool isOpen() const override;
    void resetBeforeWrite() override;
    bool write(const QByteArray& bytes) override;
    bool hungUp() override;
    QString errorText() const override { return error_; }
    int failureCount() const override { return failures_; }
    // Windows refuses a port that another program has open with "access denied", the same answer as for a
    // port this user may not use; the first is by far the common case and is what the operator is told.
    bool accessDenied() const override { return false; }
    bool heldElsewhere() const override { return heldElsewhere_; }

    const PortMapEntry& device() const { return entry_; }
    const LineSettings& lineSettings() const { return settings_; }
    // Bytes written but not yet taken by the device.
    qint64 bytesWaiting();

private:
    struct Line;

    bool Fail(const QString& text);
    void CloseGone(const QString& text);
    bool Apply();
    // Hands the queue to the system as far as it takes it; false when the device failed.
    bool Drain();
    // Drain(), and on a failure the port closed when its device has gone, or else the queue dropped;
    // error_ says why. False on a failure.
    bool DrainOrFail();
    bool Gone();

    std::unique_ptr<Line> line_;
    std::optional<PortMap> map_;
    PortMapEntry entry_;
    LineSettings settings_;
    int number_ = 0;
    bool heldElsewhere_ = false;
    int failures_ = 0;
    QString error_;
    QString goneText_;
    QString held_;
};

// One serial port the system lists (the Ports class of the device manager), with what the device manager
// shows of it.
struct Win32PortDevice {
    QString portName;     // "COM3"
    QString friendlyName; // "Prolific USB-to-Serial Comm Port (COM3)"
    QString description;  // "Prolific USB-to-Serial Comm Port"
    QString manufacturer;
    std::optional<quint16> usbVendor; // from the hardware id's VID_xxxx
};

// The serial ports present now.
QList<Win32PortDevice> Win32PortDevices();

// The port name a SerialPorts.txt path or a default path stands for: "com3", "COM3" and "\\.\COM3" are
// all "COM3". Anything else is kept as written.
QString Win32PortName(const QString& path);

// The USB vendor in a hardware id ("USB\VID_067B&PID_2303&REV_0300" is 0x067B); nothing without one.
std::optional<quint16> UsbVendorOfHardwareId(QStringView hardwareId);

// The name of the device at a port, chosen from the listed `devices`: the mapped DEVICE NAME when the port
// is there (listed, or `dosName`: the system knows the port's name); otherwise the adapter name a generator
// model gives the device's USB vendor, or else the name the device manager shows; empty when the port is
// not listed.
QString Win32DeviceName(const PortMapEntry& entry, const QList<Win32PortDevice>& devices, bool dosName);

// Whether an error of CreateFile on a port means that another program holds it.
bool Win32HeldElsewhere(unsigned long error);

} // namespace halvex

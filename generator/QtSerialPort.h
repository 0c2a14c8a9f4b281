// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "generator/LineSettings.h"
#include "generator/PortMap.h"
#include "generator/SerialPort.h"

#include <QSerialPort>

#include <memory>
#include <optional>

class QThread;

namespace halvex {

// A generator's port on QSerialPort: a USB-to-serial adapter, or a pseudo-terminal of the simulated bank.
//
// The port is opened for writing only and never read. DTR and RTS stay low: the generators need neither,
// and some adapters reset what hangs on them when DTR rises. Writes never wait for the device: a write
// queues its bytes and hands the device what it takes at once; the rest follows from the event loop.
// A write fails (false, counted, errorText() says why) when the port is not open, when its device has
// gone (the adapter was pulled out: the port is then closed, so later writes fail at once too) or when
// more than QueueLimit bytes are already waiting for a device that does not drain.
class QtSerialPort : public SerialPort {
public:
    static constexpr qint64 QueueLimit = 4096;

    // Takes SerialPorts.txt of the working directory each time a port number is selected, so that a
    // rescan sees a file written since the last one (read again only when it or the folder changed).
    QtSerialPort();
    // Uses `map` instead of the working directory's file.
    explicit QtSerialPort(PortMap map);
    ~QtSerialPort() override;

    void setPortNumber(int portNumber) override;
    int portNumber() const override { return number_; }
    QString description() override;
    QString deviceIdentity() override;
    QString heldDevice() const override { return port_->isOpen() ? held_ : QString(); }
    void setLineSettings(const LineSettings& settings) override;
    bool open() override;
    bool isOpen() const override { return port_->isOpen(); }
    // The serial layer writes and syncs a lock file as it opens a device: that half may run on a
    // helper thread.
    bool opensInTwoHalves() const override { return true; }
    void prepareOpen() override;
    bool finishOpen() override;
    void resetBeforeWrite() override;
    bool write(const QByteArray& bytes) override;
    bool hungUp() override;
    QString errorText() const override { return error_; }
    int failureCount() const override { return failures_; }
    bool accessDenied() const override { return accessDenied_; }
    bool heldElsewhere() const override { return heldElsewhere_; }

    // The device the selected port number stands for.
    const PortMapEntry& device() const { return entry_; }
    const LineSettings& lineSettings() const { return settings_; }
    qint64 bytesWaiting() const { return port_->bytesToWrite(); }

private:
    bool Fail(const QString& text);
    bool DeviceGone() const;
    void CloseGone(const QString& text);
    void OnError(QSerialPort::SerialPortError error);
    void Watch(QSerialPort& port);

    // What prepareOpen() found: the opened device, or why it could not be opened.
    struct Opening {
        bool prepared = false;
        std::unique_ptr<QSerialPort> port;
        QString errorText;
        bool permission = false;
        bool refused = false;
        QString held;
    };

    // Always there; replaced by the one prepareOpen() opened.
    std::unique_ptr<QSerialPort> port_;
    QThread* home_; // the thread the port is used on
    Opening opening_;
    std::optional<PortMap> map_;
    PortMapEntry entry_;
    LineSettings settings_;
    int number_ = 0;
    bool inCall_ = false;
    bool accessDenied_ = false;
    bool heldElsewhere_ = false;
    int failures_ = 0;
    QString error_;
    QString goneText_;
    QString held_; // the device the port opened
};

// The name of the device at a port: the mapped DEVICE NAME when the device exists; otherwise the adapter
// name a generator model gives the device's USB vendor, or else the name the system gives the serial
// device there; empty when there is no serial device.
QString SerialDeviceName(const PortMapEntry& entry);

// The device a port's path reaches, the same text for every path that leads to it; empty when no device
// is there.
QString SerialDeviceIdentity(const PortMapEntry& entry);

} // namespace halvex

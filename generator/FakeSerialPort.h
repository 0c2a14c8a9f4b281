// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "generator/SerialPort.h"

#include <QList>

#include <functional>
#include <optional>

namespace halvex {

// A port that records what is written to it. Tests use it to see commands, to make writes fail and to
// run code inside a write (a tick firing while a command is on its way).
class FakeSerialPort : public SerialPort {
public:
    explicit FakeSerialPort(QString name = QString()) : name_(std::move(name)) {}

    void setPortNumber(int portNumber) override { port_ = portNumber; }
    int portNumber() const override { return port_; }
    QString description() override { return name_; }
    QString deviceIdentity() override { return identity; }
    QString heldDevice() const override { return open_ ? held_ : QString(); }
    void setLineSettings(const LineSettings& settings) override { settings_ = settings; }
    bool open() override {
        open_ = !failOpen && !denyAccess && !inUse && !hungUp();
        held_ = open_ ? deviceIdentity() : QString();
        ++opens;
        return open_;
    }
    bool isOpen() const override { return open_; }
    void resetBeforeWrite() override { ++resets; }
    bool write(const QByteArray& bytes) override {
        if (onWrite)
            onWrite(bytes);
        if (failWrites || hungUp()) {
            ++failures_;
            return false;
        }
        writes.append(bytes);
        return true;
    }
    QString errorText() const override {
        if (denyAccess && !open_)
            return QStringLiteral("Permission denied");
        if (inUse && !open_)
            return QStringLiteral("Permission error while locking the device");
        return failWrites ? QStringLiteral("write refused") : QString();
    }
    int failureCount() const override { return failures_; }
    bool hungUp() override { return gone; }
    bool accessDenied() const override { return denyAccess && !open_; }
    bool heldElsewhere() const override { return inUse && !open_; }

    // Nothing until the settings are set.
    const std::optional<LineSettings>& lineSettings() const { return settings_; }

    QList<QByteArray> writes;
    int resets = 0;
    int opens = 0;
    bool gone = false; // the adapter is pulled out: writes and opens fail, hungUp() says so
    bool failWrites = false;
    bool failOpen = false;
    QString identity;        // empty: the device cannot be told apart from others
    bool denyAccess = false; // open() fails as for a device this user may not open
    bool inUse = false;      // open() fails as for a device another program holds
    std::function<void(const QByteArray&)> onWrite;

private:
    QString name_;
    std::optional<LineSettings> settings_;
    int port_ = 0;
    bool open_ = false;
    QString held_; // deviceIdentity() when the port opened
    int failures_ = 0;
};

} // namespace halvex

// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/SystemSerialPort.h"

#include "generator/PortMap.h"

#include <QDir>

namespace halvex {

namespace {

// The Windows build has no serial port of its own yet (QtSerialPort is not built for it): every port
// names no device, so discovery finds no generator and the program runs without one.
class NoSerialPort : public SerialPort {
public:
    void setPortNumber(int portNumber) override {
        number_ = portNumber;
        path_ = PortMap::Load(QDir::currentPath()).entry(portNumber).path;
    }
    int portNumber() const override { return number_; }
    QString description() override { return {}; }
    void setLineSettings(const LineSettings&) override {}
    bool open() override {
        return Fail(QStringLiteral("cannot open %1: no serial port in this build").arg(path_));
    }
    bool isOpen() const override { return false; }
    void resetBeforeWrite() override { error_.clear(); }
    bool write(const QByteArray&) override {
        return Fail(QStringLiteral("port %1 is not open").arg(number_));
    }
    QString errorText() const override { return error_; }
    int failureCount() const override { return failures_; }

private:
    bool Fail(const QString& text) {
        ++failures_;
        error_ = text;
        return false;
    }

    int number_ = 0;
    int failures_ = 0;
    QString path_;
    QString error_;
};

} // namespace

std::unique_ptr<SerialPort> MakeSystemSerialPort() {
    return std::make_unique<NoSerialPort>();
}

} // namespace halvex

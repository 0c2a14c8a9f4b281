// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "generator/SerialPort.h"

namespace halvex::bench {

// A port that takes every write and keeps nothing, so a long benchmark does not grow memory.
class NullPort : public SerialPort {
public:
    void setPortNumber(int n) override { port_ = n; }
    int portNumber() const override { return port_; }
    QString description() override { return {}; }
    void setLineSettings(const LineSettings&) override {}
    bool open() override { return true; }
    bool isOpen() const override { return true; }
    void resetBeforeWrite() override {}
    bool write(const QByteArray& bytes) override {
        bytesWritten += bytes.size();
        ++writes;
        return true;
    }
    QString errorText() const override { return {}; }
    int failureCount() const override { return 0; }

    long long bytesWritten = 0;
    long long writes = 0;

private:
    int port_ = 0;
};

} // namespace halvex::bench

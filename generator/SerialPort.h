// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include "generator/LineSettings.h"

namespace halvex {

// One serial port object, by the roles the program uses, in the order it uses them. A channel's port is
// opened once when its generator is found and stays open until the program ends; nothing is ever read.
class SerialPort {
public:
    virtual ~SerialPort() = default;

    // Selects the port (1..127) for the operations that follow.
    virtual void setPortNumber(int portNumber) = 0;
    virtual int portNumber() const = 0;
    // Name of the device behind the selected port, empty when there is none. Works on an unopened port.
    virtual QString description() = 0;
    // The device the selected port reaches, as one text for every path that leads to it (a link and its
    // target give the same text), so that one device is never opened for two ports. Empty when it cannot
    // be told (no device there): such a port is compared with no other. Works on an unopened port.
    virtual QString deviceIdentity() { return {}; }
    // The device an open port holds, in deviceIdentity()'s terms, as it was when the port opened: a path
    // that leads elsewhere since (a link made anew) does not change it. Empty while the port is closed,
    // or when the device cannot be told.
    virtual QString heldDevice() const { return {}; }
    // The line's speed, data bits, parity and stop bits; no handshaking is ever used. Kept for open() on
    // a closed port, applied at once on an open one.
    virtual void setLineSettings(const LineSettings& settings) = 0;
    // Opens the port for writing. Returns false when it could not be opened.
    virtual bool open() = 0;
    virtual bool isOpen() const = 0;
    // Opening in two halves, for a port whose open waits for the disk (its lock file is written and
    // synced): prepareOpen() does all the waiting and may run on a helper thread while the port's own
    // thread goes on using the port as it stands, closed; then finishOpen(), on the port's own thread,
    // takes the result and returns what open() would have. Between the two, the port's own thread
    // selects no other port number and changes no line settings. A port whose open is quick does all
    // of it in finishOpen().
    virtual bool opensInTwoHalves() const { return false; }
    virtual void prepareOpen() {}
    virtual bool finishOpen() { return open(); }
    // Set immediately before every write: forgets the previous write's error, so that each write reports
    // its own result. Bytes already queued are kept.
    virtual void resetBeforeWrite() = 0;
    // Queues the whole text for the port without blocking. Returns false when the write failed; the
    // failure is counted and errorText() says why.
    virtual bool write(const QByteArray& bytes) = 0;

    // Whether the device behind the port has gone (its adapter pulled out): looked at now, without
    // writing, and cheap enough to ask for every port several times a second. A port found hung up is
    // closed; open() may be tried again once the device is back.
    virtual bool hungUp() { return false; }

    virtual QString errorText() const = 0;
    virtual int failureCount() const = 0;
    // Whether the last open() failed because this user may not open the device (its mode or group),
    // not because the device is missing, busy or broken.
    virtual bool accessDenied() const { return false; }
    // Whether the last open() failed because another program holds the device (its lock, exclusive
    // use): the device is there and this user may open it once the other program lets it go.
    virtual bool heldElsewhere() const { return false; }
};

} // namespace halvex

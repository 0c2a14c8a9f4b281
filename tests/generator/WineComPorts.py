#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Runs a Windows program under Wine with COM ports that lead to pseudo-terminals on this side.

    WineComPorts.py --ports 1,2,12 [--vendor N=VID:NAME]... -- wine program.exe ARGS...

Each port N gets a pseudo-terminal, a link DIR/port-N to it, Wine's dosdevices/comN link to that, and the
registry keys from which the device manager lists a USB serial adapter (by default a Prolific one, vendor
067B, "Prolific USB-to-Serial Comm Port"). The program finds the folder DIR, as a Windows path, in
HALVEX_TEST_PORTS. In it:

- received-N holds every line port N received, one a line, with "! " in front of a line that arrived while
  the terminal was not at 19200 baud, 8 data bits, no parity, 1 stop bit;
- a file the program makes named unplug-N, replug-N, stall-N or resume-N asks this side to pull port N's
  adapter out (its terminal is closed and its link removed), plug it in again (a new terminal behind the
  same link), stop reading what arrives or read again; the request is renamed to its name plus ".done"
  once it has been carried out.

The exit status is the program's. A fresh WINEPREFIX is made for the run unless one is given.
"""

import argparse
import os
import pty
import select
import shutil
import subprocess
import sys
import tempfile
import termios
import threading
import time

PORTS_CLASS = "{4d36e978-e325-11ce-bfc1-08002be10318}"


def parse_ports(text):
    ports = []
    for part in text.split(","):
        if "-" in part:
            first, last = part.split("-")
            ports.extend(range(int(first), int(last) + 1))
        else:
            ports.append(int(part))
    return ports


def line_is_19200_8n1(fd):
    try:
        iflag, oflag, cflag, lflag, ispeed, ospeed, cc = termios.tcgetattr(fd)
    except termios.error:
        return False
    return (ospeed == termios.B19200 and cflag & termios.CSIZE == termios.CS8
            and not cflag & termios.PARENB and not cflag & termios.CSTOPB)


class Port:
    def __init__(self, number, folder):
        self.number = number
        self.link = os.path.join(folder, "port-%d" % number)
        self.received = os.path.join(folder, "received-%d" % number)
        self.master = self.slave = None
        self.reading = True
        self.pending = b""
        open(self.received, "wb").close()
        self.plug()

    def plug(self):
        self.master, self.slave = pty.openpty()
        attrs = termios.tcgetattr(self.slave)
        # A terminal that starts at another speed shows a writer that never set the line.
        attrs[4] = attrs[5] = termios.B9600
        termios.tcsetattr(self.slave, termios.TCSANOW, attrs)
        temporary = self.link + ".new"
        if os.path.lexists(temporary):
            os.unlink(temporary)
        os.symlink(os.ttyname(self.slave), temporary)
        os.replace(temporary, self.link)

    def unplug(self):
        os.unlink(self.link)
        os.close(self.master)
        os.close(self.slave)
        self.master = self.slave = None
        self.pending = b""

    def take(self):
        data = os.read(self.master, 4096)
        settings_ok = line_is_19200_8n1(self.slave)
        self.pending += data
        with open(self.received, "ab") as out:
            while b"\n" in self.pending:
                line, self.pending = self.pending.split(b"\n", 1)
                out.write((b"" if settings_ok else b"! ") + line + b"\n")


def serve(ports, folder, stop):
    by_number = {p.number: p for p in ports}
    while not stop.is_set():
        readable = [p.master for p in ports if p.master is not None and p.reading]
        ready = select.select(readable, [], [], 0.02)[0] if readable else time.sleep(0.02) or []
        for p in ports:
            if p.master in ready:
                try:
                    p.take()
                except OSError:
                    pass
        for name in os.listdir(folder):
            verb, _, number = name.partition("-")
            if verb not in ("unplug", "replug", "stall", "resume") or not number.isdigit():
                continue
            port = by_number.get(int(number))
            if port is not None:
                if verb == "unplug" and port.master is not None:
                    port.unplug()
                elif verb == "replug" and port.master is None:
                    port.plug()
                elif verb in ("stall", "resume"):
                    port.reading = verb == "resume"
            path = os.path.join(folder, name)
            os.replace(path, path + ".done")


def wine_path(path):
    return "Z:" + path.replace("/", "\\")


def describe(env, number, vendor, name):
    key = "HKLM\\System\\CurrentControlSet\\Enum\\USB\\VID_%s&PID_2303\\%d" % (vendor, number)
    values = [
        (key, "ClassGUID", "REG_SZ", PORTS_CLASS),
        (key, "DeviceDesc", "REG_SZ", name),
        (key, "FriendlyName", "REG_SZ", "%s (COM%d)" % (name, number)),
        (key, "HardwareID", "REG_MULTI_SZ", "USB\\VID_%s&PID_2303&REV_0300" % vendor),
        (key + "\\Device Parameters", "PortName", "REG_SZ", "COM%d" % number),
    ]
    for k, value, kind, data in values:
        subprocess.run(["wine", "reg", "add", k, "/v", value, "/t", kind, "/d", data, "/f"], env=env,
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--ports", required=True)
    parser.add_argument("--vendor", action="append", default=[], metavar="N=VID:NAME")
    parser.add_argument("command", nargs=argparse.REMAINDER)
    args = parser.parse_args()
    command = args.command[1:] if args.command[:1] == ["--"] else args.command
    if not command:
        parser.error("no command to run")
    vendors = {}
    for v in args.vendor:
        number, _, rest = v.partition("=")
        vid, _, name = rest.partition(":")
        vendors[int(number)] = (vid, name)

    folder = tempfile.mkdtemp(prefix="halvex-com-")
    env = dict(os.environ)
    env.setdefault("WINEDEBUG", "-all")
    own_prefix = "WINEPREFIX" not in os.environ
    if own_prefix:
        env["WINEPREFIX"] = os.path.join(folder, "prefix")
        os.mkdir(env["WINEPREFIX"])
    stop = threading.Event()
    try:
        # One server for the whole run, with its output dropped: it reports on its standard error each
        # time a terminal it holds is hung up, as a pulled port's is.
        if own_prefix:
            subprocess.run(["wineserver", "-p"], env=env, check=True, stderr=subprocess.DEVNULL)
        subprocess.run(["wineboot", "-i"], env=env, check=True, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
        ports = [Port(n, folder) for n in parse_ports(args.ports)]
        dosdevices = os.path.join(env["WINEPREFIX"], "dosdevices")
        for p in ports:
            com = os.path.join(dosdevices, "com%d" % p.number)
            if os.path.lexists(com):
                os.unlink(com)
            os.symlink(p.link, com)
            vid, name = vendors.get(p.number, ("067B", "Prolific USB-to-Serial Comm Port"))
            describe(env, p.number, vid, name)
        env["HALVEX_TEST_PORTS"] = wine_path(folder)
        server = threading.Thread(target=serve, args=(ports, folder, stop), daemon=True)
        server.start()
        result = subprocess.run(command, env=env)
        return result.returncode
    finally:
        stop.set()
        if own_prefix:
            subprocess.run(["wineserver", "-k"], env=env, stderr=subprocess.DEVNULL)
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())

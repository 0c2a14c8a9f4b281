#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""One scenario on the simulated bank, run by the Linux program and by the Windows program under Wine.

    BankUnderWine.py --gensim BANK --linux HALVEX --windows HALVEX.EXE --languages DIR [--keep DIR]

Both runs go the same way, driven through the window with xdotool on an Xvfb display of their own: the
bank's eight generators are found, a one-set program is loaded onto channel 1 and started, the bank pulls
channel 1's adapter out and plugs it in again, and the operator quits. The Linux program reaches the bank
through SerialPorts.txt; the Windows one through COM1 to COM8, which Wine's dosdevices links lead to the
bank's stable port names, and the device manager's entries for them in Wine's registry. In the two bank
logs each generator must have received the same commands in the same order, and each part of the scenario
(discovery, the run with the pull and the return, Quit) the same commands, and both programs end with
status 0. HALVEX.EXE is the one of an unpacked portable zip, with its DLLs beside it; --keep keeps both
runs' folders, logs and screenshots there.
"""

import argparse
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

PORTS_CLASS = "{4d36e978-e325-11ce-bfc1-08002be10318}"
ADAPTER = "Prolific USB-to-Serial Comm Port"
# The set of the scenario: 1000 Hz for longer than the scenario lasts, so that nothing the bank receives
# depends on how fast the program runs.
CATALOGUE = b'"End to end",KHZ,1,"One long step","1000",,,3600\r\n'
PULL_AT, BACK_AT = 40, 46  # seconds after the bank's start
STEP_COMMAND = "bf000100000"


class Failure(Exception):
    pass


def wait_for(what, done, seconds):
    end = time.time() + seconds
    while time.time() < end:
        value = done()
        if value:
            return value
        time.sleep(0.2)
    raise Failure("gave up waiting for " + what)


def xdotool(display, *args):
    result = subprocess.run(["xdotool", *args], env=dict(os.environ, DISPLAY=display), capture_output=True,
                            text=True)
    return result.stdout.split()


def window(display, title):
    found = xdotool(display, "search", "--onlyvisible", "--name", title)
    return found[0] if found else None


def log_lines(path):
    try:
        with open(path, encoding="latin-1") as f:
            return [line.rstrip("\n").split(" ", 1) for line in f]
    except FileNotFoundError:
        return []


def received(path):
    return [rest for _, rest in log_lines(path)]


def describe_ports(env):
    for n in range(1, 9):
        key = "HKLM\\System\\CurrentControlSet\\Enum\\USB\\VID_067B&PID_2303\\%d" % n
        for k, value, kind, data in [
            (key, "ClassGUID", "REG_SZ", PORTS_CLASS),
            (key, "DeviceDesc", "REG_SZ", ADAPTER),
            (key, "FriendlyName", "REG_SZ", "%s (COM%d)" % (ADAPTER, n)),
            (key, "HardwareID", "REG_MULTI_SZ", "USB\\VID_067B&PID_2303&REV_0300"),
            (key + "\\Device Parameters", "PortName", "REG_SZ", "COM%d" % n),
        ]:
            # Wine's reg now and then fails while the new Wine folder is still settling: tried again.
            for attempt in range(5):
                done = subprocess.run(["wine", "reg", "add", k, "/v", value, "/t", kind, "/d", data, "/f"],
                                      env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                if done.returncode == 0:
                    break
                time.sleep(1)
            else:
                raise Failure("wine reg could not write %s\\%s" % (k, value))


def run(kind, args, root, display):
    folder = os.path.join(root, kind)
    bank = os.path.join(folder, "bank")
    program = bank if kind == "linux" else os.path.join(folder, "program")
    os.makedirs(bank)
    os.makedirs(program, exist_ok=True)
    shutil.copytree(args.languages, os.path.join(program, "Languages"))
    with open(os.path.join(program, "Frequencies.csv"), "wb") as f:
        f.write(CATALOGUE)
    log = os.path.join(bank, "gensim.log")
    env = dict(os.environ, DISPLAY=display, TMPDIR=os.path.join(folder, "tmp"),
               XDG_DATA_HOME=os.path.join(folder, "data"), XDG_RUNTIME_DIR=os.path.join(folder, "run"))
    for d in (env["TMPDIR"], env["XDG_RUNTIME_DIR"]):
        os.makedirs(d, mode=0o700)

    if kind == "windows":
        env.update(WINEPREFIX=os.path.join(folder, "prefix"), WINEDEBUG="-all",
                   WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d")
        os.mkdir(env["WINEPREFIX"])
        subprocess.run(["wineserver", "-p"], env=env, check=True, stderr=subprocess.DEVNULL)
        subprocess.run(["wineboot", "-i"], env=env, check=True, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
        dosdevices = os.path.join(env["WINEPREFIX"], "dosdevices")
        for n in range(1, 9):
            com = os.path.join(dosdevices, "com%d" % n)
            if os.path.lexists(com):
                os.unlink(com)
            os.symlink(os.path.join(bank, "gensim", "port-%d" % n), com)
        describe_ports(env)

    bank_process = subprocess.Popen([args.gensim, "--dir", bank, "--ports", "1-8", "--log", log,
                                     "--unplug", "1@%d" % PULL_AT, "--replug", "1@%d" % BACK_AT],
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    started = time.time()
    program_process = None
    try:
        wait_for("the bank's port map", lambda: os.path.exists(os.path.join(bank, "SerialPorts.txt")), 10)
        if kind == "linux":
            command = [args.linux]
            env["QT_QPA_PLATFORM"] = "xcb"
        else:
            command = ["wine", args.windows]
            env.pop("QT_QPA_PLATFORM", None)
        program_process = subprocess.Popen(command, cwd=program, env=env, stdout=subprocess.DEVNULL,
                                           stderr=open(os.path.join(folder, "program.err"), "wb"))

        question = wait_for("the question whether to search for more",
                            lambda: window(display, "RAR Udiroziza Zevav"), 90)
        xdotool(display, "windowfocus", "--sync", question, "key", "alt+y")
        main = wait_for("the main window", lambda: window(display, "^Halvex v"), 90)
        wait_for("0 Hz on all eight generators",
                 lambda: sorted(received(log)) == ["%d bf000000000" % n for n in range(1, 9)], 90)
        time.sleep(2)
        # The set's row, then channel 1's button; the control box opens with the focus on Start.
        xdotool(display, "mousemove", "--window", main, "160", "47", "click", "--repeat", "2", "--delay",
                "150", "1")
        time.sleep(1)
        xdotool(display, "mousemove", "--window", main, "18", "446", "click", "1")
        time.sleep(2)
        xdotool(display, "windowfocus", "--sync", main, "key", "space")
        wait_for("the step's frequency on channel 1", lambda: "1 " + STEP_COMMAND in received(log), 60)
        time.sleep(1)
        with open(os.path.join(folder, "running.xwd"), "wb") as shot:
            subprocess.run(["xwd", "-root", "-silent", "-display", display], stdout=shot)
        if time.time() - started > PULL_AT - 2:
            raise Failure("the program started the channel after the bank pulled its adapter")
        wait_for("the step's frequency again after the return",
                 lambda: received(log).count("1 " + STEP_COMMAND) >= 2, BACK_AT + 90)
        # The notice of the generator that went and came back is read and closed.
        notice = wait_for("the notice of the pulled generator", lambda: window(display, "^Generators$"), 30)
        xdotool(display, "windowfocus", "--sync", notice, "key", "Return")
        wait_for("the notice to close", lambda: not window(display, "^Generators$"), 30)
        # Esc closes the control box (the channel keeps running), then Quit.
        xdotool(display, "windowfocus", "--sync", main, "key", "Escape")
        time.sleep(2)
        # Ctrl+F goes to "Search"; Quit is the fifth stop after it along the top row.
        xdotool(display, "windowfocus", "--sync", main, "key", "ctrl+f", "Tab", "Tab", "Tab", "Tab", "Tab",
                "space")
        confirm = wait_for("the question whether to quit", lambda: window(display, "Confirm Quit"), 30)
        xdotool(display, "windowfocus", "--sync", confirm, "key", "alt+y")
        status = program_process.wait(90)
        program_process = None
        if status != 0:
            raise Failure("the program ended with status %d after Quit" % status)
    except Failure:
        # What the screen showed when the run gave up.
        with open(os.path.join(folder, "screen.xwd"), "wb") as shot:
            subprocess.run(["xwd", "-root", "-silent", "-display", display], stdout=shot)
        for w in xdotool(display, "search", "--onlyvisible", "--name", ""):
            print("%s window: %s" % (kind, " ".join(xdotool(display, "getwindowname", w))), file=sys.stderr)
        raise
    finally:
        if program_process:
            program_process.kill()
        bank_process.send_signal(signal.SIGTERM)
        bank_process.wait(30)
        if kind == "windows":
            subprocess.run(["wineserver", "-k"], env=env, stderr=subprocess.DEVNULL)
    return received(log)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--gensim", required=True)
    parser.add_argument("--linux", required=True)
    parser.add_argument("--windows", required=True)
    parser.add_argument("--languages", required=True)
    parser.add_argument("--keep")
    parser.add_argument("--only", choices=("linux", "windows"), help="one run alone, without comparing")
    args = parser.parse_args()

    root = args.keep or tempfile.mkdtemp(prefix="halvex-wine-bank-")
    display = ":%d" % (100 + os.getpid() % 800)
    server = subprocess.Popen(["Xvfb", display, "-screen", "0", "1600x1200x24"], stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)
    try:
        time.sleep(1)
        logs = {}
        for kind in [args.only] if args.only else ("linux", "windows"):
            try:
                logs[kind] = run(kind, args, root, display)
            except Failure as e:
                print("%s run: %s" % (kind, e), file=sys.stderr)
                return 1
        if args.only:
            print("\n".join(logs[args.only]))
            return 0
        width = max(len(line) for line in logs["linux"] + ["Linux"]) + 4
        print("Linux".ljust(width) + "Windows under Wine")
        for i in range(max(len(logs["linux"]), len(logs["windows"]))):
            a = logs["linux"][i] if i < len(logs["linux"]) else ""
            b = logs["windows"][i] if i < len(logs["windows"]) else ""
            print(a.ljust(width) + b)
        # Each generator must get the same commands in the same order. Between generators the log's order
        # is the order in which the bank read its terminals, which is the bank's own (a port plugged in
        # again is read after the others), so there the same commands must only fall between the same
        # two points of the scenario: discovery, the run and the pull, and Quit.
        def phases(lines):
            quit_at = max(i for i, line in enumerate(lines) if line == "1 " + STEP_COMMAND) + 1
            found = [sorted(lines[:8])]
            return found + [lines[8:quit_at], sorted(lines[quit_at:])]

        def per_port(lines):
            return {n: [l for l in lines if l.split(" ", 1)[0] == str(n)] for n in range(1, 9)}

        if per_port(logs["linux"]) != per_port(logs["windows"]) or phases(logs["linux"]) != phases(
                logs["windows"]):
            print("The bank received other commands from the Windows program.", file=sys.stderr)
            return 1
        return 0
    finally:
        server.terminate()
        server.wait()
        if not args.keep:
            shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())

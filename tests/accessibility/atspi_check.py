#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Halvex as a screen reader meets it: the real program on a simulated bank, read over AT-SPI.

Starts a private X server and D-Bus session (the accessibility bus and its registry start on demand
from it), the program (with Qt's accessibility bridge always on) and the simulated generator bank in a
scratch folder, then runs the checks below in their order against the program's AT-SPI tree, as Orca
or any other assistive technology reads it.

Each check is a function marked @check; a check may change the program's state (open a channel, choose
another language) for the checks after it. Keys and clicks reach the program as real input (XTest,
through xdotool), so that a check can follow the keyboard focus as a screen reader user moves it.
"""

import argparse
import glob
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import traceback

CHECKS = []


def check(fn):
    CHECKS.append(fn)
    return fn


class CheckFailed(Exception):
    pass


def expect(condition, message):
    if not condition:
        raise CheckFailed(message)


def expect_equal(actual, expected, what):
    if actual != expected:
        raise CheckFailed(f"{what}: {actual!r}, expected {expected!r}")


def read_language_file(path):
    """The entries of a language file (Windows-1252, CR LF), by key."""
    texts = {}
    with open(path, encoding="cp1252", newline="") as f:
        for line in f.read().split("\r\n"):
            m = re.match(r'^(\S+) = "(.*)"$', line)
            if m:
                texts[m.group(1)] = m.group(2)
    return texts


class Program:
    """The program, its bank and its display, and what its AT-SPI tree says."""

    def __init__(self, args):
        self.args = args
        self.work = os.environ["HALVEX_ATSPI_WORK"]
        self.processes = []
        self.events = []
        self.languages = os.path.join(args.share, "Languages")

    # --- starting and ending -------------------------------------------------------------------

    def start(self):
        shutil.copytree(self.languages, os.path.join(self.work, "Languages"))
        shutil.copy(os.path.join(self.args.share, "Frequencies.csv"), self.work)
        # Two generators are expected, so the search asks nothing.
        with open(os.path.join(self.work, "HalvexConfig.txt"), "wb") as f:
            f.write(b'"Text5=2"\r\n')
        runtime = os.environ["XDG_RUNTIME_DIR"]
        self.spawn([self.args.gensim, "--dir", self.work, "--ports", "1-2", "--log",
                    os.path.join(self.work, "gensim.log")])
        ports = os.path.join(self.work, "SerialPorts.txt")
        self.wait_until(lambda: os.path.exists(ports) and open(ports, "rb").read().count(b"simulated") == 2,
                        "the simulated bank's ports")

        env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb",
                   XDG_RUNTIME_DIR=runtime, XDG_DATA_HOME=os.path.join(self.work, "data"),
                   XDG_CONFIG_HOME=os.path.join(self.work, "config"))
        env.pop("QT_ACCESSIBILITY", None)
        self.halvex = self.spawn([self.args.program], cwd=self.work, env=env)

        global pyatspi, GLib
        import pyatspi  # after DISPLAY is set: the registry finds the accessibility bus through it
        from gi.repository import GLib
        for kind in ("object:property-change:accessible-name",
                     "object:property-change:accessible-description",
                     "object:state-changed:showing", "object:state-changed:checked",
                     "object:state-changed:focused"):
            pyatspi.Registry.registerEventListener(self.record, kind)

        self.app = self.wait_until(self.find_application, "the program on the accessibility bus")
        self.main = self.wait_until(
            lambda: next((w for w in self.children(self.app)
                          if w.name.startswith("Halvex") and self.has_state(w, "showing")), None),
            "the main window")
        self.surface = self.children(self.main)[0]
        self.activate(self.main)

    def spawn(self, command, **kwargs):
        p = subprocess.Popen(command, **kwargs)
        self.processes.append(p)
        return p

    def stop(self):
        if getattr(self, "halvex", None) and self.halvex.poll() is None:
            self.halvex.terminate()
        for p in reversed(self.processes):
            if p.poll() is None:
                p.send_signal(signal.SIGTERM)
            try:
                p.wait(timeout=10)
            except subprocess.TimeoutExpired:
                p.kill()
                p.wait()
        # A program ended by a signal leaves the serial ports' lock files behind.
        escaped = self.work.replace("/", "_")
        for lock in glob.glob(f"/var/lock/LCK..{escaped}_*") + glob.glob(f"/run/lock/LCK..{escaped}_*"):
            try:
                os.remove(lock)
            except OSError:
                pass

    # --- waiting and events --------------------------------------------------------------------

    def pump(self):
        context = GLib.MainContext.default() if "GLib" in globals() else None
        while context and context.iteration(False):
            pass

    def wait_until(self, probe, what, timeout=None):
        """Polls `probe` (pumping events) until it gives something true; fails after the timeout."""
        deadline = time.monotonic() + (timeout or self.args.timeout)
        last_error = None
        while time.monotonic() < deadline:
            self.pump()
            try:
                value = probe()
                if value:
                    return value
            except Exception as e:  # an object that went away while it was read: try again
                last_error = e
            time.sleep(0.05)
        raise CheckFailed(f"timed out waiting for {what}" + (f" ({last_error})" if last_error else ""))

    def record(self, event):
        try:
            source = event.source
            if event.type.startswith("object:state-changed:focused") and event.detail1 == 1:
                self.announced_focus = source
            self.events.append((event.type, source.getRoleName(), source.name, event.detail1))
        except Exception:
            pass

    def clear_events(self):
        self.pump()
        self.events.clear()

    def saw_event(self, kind, role=None, name=None, detail=None):
        return any(t.startswith(kind) and (role is None or r == role) and (name is None or n == name)
                   and (detail is None or d == detail) for t, r, n, d in self.events)

    # --- reading the tree ----------------------------------------------------------------------

    def find_application(self):
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == "Halvex":
                return app
        return None

    @staticmethod
    def children(obj):
        return [c for c in obj if c is not None]

    @staticmethod
    def has_state(obj, name):
        return obj.getState().contains(getattr(pyatspi, "STATE_" + name.upper()))

    def walk(self, root, into_items=False):
        """Every object under `root`; the rows of lists, tables and drop-downs only when asked."""
        stack = [root]
        while stack:
            obj = stack.pop()
            yield obj
            if not into_items and obj.getRoleName() in ("list", "table", "combo box", "tree"):
                continue
            stack.extend(reversed(self.children(obj)))

    def find(self, role, name, root=None, into_items=False):
        found = self.find_all(role, name, root, into_items)
        expect(found, f"no {role} named {name!r}")
        return found[0]

    def find_all(self, role, name=None, root=None, into_items=False):
        return [o for o in self.walk(root or self.app, into_items)
                if o.getRoleName() == role and (name is None or o.name == name)]

    def related(self, obj, relation):
        kind = getattr(pyatspi, "RELATION_" + relation.upper())
        targets = []
        for r in obj.getRelationSet():
            if r.getRelationType() == kind:
                targets.extend(r.getTarget(i) for i in range(r.getNTargets()))
        return targets

    # --- acting --------------------------------------------------------------------------------

    def act(self, obj, *names):
        """Does the first of the named actions the object offers (what a screen reader's 'activate' does)."""
        action = obj.queryAction()
        offered = [action.getName(i) for i in range(action.nActions)]
        for wanted in names or ("Press", "press", "Toggle", "toggle"):
            if wanted in offered:
                action.doAction(offered.index(wanted))
                return
        raise CheckFailed(f"{obj.getRoleName()} {obj.name!r} offers only {offered}")

    def activate(self, window):
        """Gives a top-level window the keyboard, as a window manager would on a click (the private
        display has none)."""
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.halvex.pid)],
                               capture_output=True, text=True).stdout.split()
        for xid in found:
            title = subprocess.run(["xdotool", "getwindowname", xid], capture_output=True, text=True).stdout
            if title.rstrip("\n") == window.name:
                subprocess.run(["xdotool", "windowfocus", "--sync", xid], check=True)
                self.wait_until(lambda: self.has_state(window, "active"), f"{window.name!r} active")
                return
        raise CheckFailed(f"no X window titled {window.name!r}")

    def double_click(self, obj):
        x, y, width, height = obj.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        # A row as wide as the list's longest line reaches past the list's right edge: click the part of
        # it that shows.
        if obj.parent is not None:
            px, _, pwidth, _ = obj.parent.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            if pwidth > 0:
                left, right = max(x, px), min(x + width, px + pwidth)
                if right > left:
                    x, width = left, right - left
        subprocess.run(["xdotool", "mousemove", "--sync", str(x + width // 2), str(y + height // 2),
                        "click", "--repeat", "2", "--delay", "50", "1"], check=True)
        self.pump()

    def focus(self, obj):
        expect(obj.queryComponent().grabFocus(), f"{obj.name!r} took no focus")
        self.wait_until(lambda: self.has_state(obj, "focused"), f"the focus on {obj.name!r}")

    def inside(self, obj, root):
        """Whether `obj` is `root` or stands in it."""
        while obj is not None:
            if obj == root:
                return True
            obj = obj.parent
        return False

    def announced(self):
        """What the screen reader was last told has the focus; it must also have the focused state, as
        the object that takes the keys has."""
        obj = getattr(self, "announced_focus", None)
        return obj if obj is not None and self.has_state(obj, "focused") else None

    def wait_for_focus(self, probe, what):
        """Waits until the object announced as focused is one `probe` accepts; returns it."""
        return self.wait_until(lambda: (lambda o: o if o is not None and probe(o) else None)(self.announced()),
                               what)

    def showing(self, role, name, root=None):
        return next((o for o in self.find_all(role, name, root or self.surface) if self.has_state(o, "showing")),
                    None)

    def key(self, *names):
        """Presses and releases keys in turn, by their X names (Return, Tab, shift+Tab, F2, ...), into the
        window that has the keyboard."""
        subprocess.run(["xdotool", "key", "--delay", "30", *names], check=True)
        self.pump()


# --- the checks -----------------------------------------------------------------------------------


@check
def symbol_buttons_say_what_they_do(p):
    """The buttons whose caption is a symbol are named by what they do."""
    t = p.english
    cases = [  # (key of the name, the place it stands)
        ("SelectAllDatabasesText", "Database"),   # "+"
        ("ClearDatabasesText", "Database"),       # "-"
        ("SendCustomSetsText", "Database"),        # ">"
        ("IdentifyChannelsText", "Channel Data"),  # "?"
        ("CloseControlBoxText", None),             # "X" of the control box
        ("CloseAdvancedMenuText", "Advanced Menu"),  # "X" of the Advanced menu
        ("CloseLanguagesText", None),              # "X" of the language panel
    ]
    for key, panel in cases:
        root = p.find("panel", panel, p.surface) if panel else p.surface
        p.find("push button", t[key], root)
    bare = [b.name for b in p.find_all("push button", root=p.app) if b.name in ("+", "-", ">", "?", "X")]
    expect(not bare, f"buttons still named by their symbol: {bare}")


@check
def lists_have_names_of_their_own(p):
    """No two lists of the main window share a name (the client's programs and the channel's differ)."""
    names = [l.name for l in p.find_all("list", root=p.surface)]
    duplicates = sorted({n for n in names if names.count(n) > 1})
    expect(not duplicates, f"lists sharing a name: {duplicates}")
    expect("" not in names, f"a list without a name among {names}")


@check
def device_rows_name_their_channel(p):
    """Each row of the Advanced menu's device list says which channel the device is."""
    devices = p.find("list", p.english["MSG11"], p.surface)
    rows = [r.name for r in p.children(devices)]
    expect(len(rows) == 2, f"device rows {rows}")
    for number, row in enumerate(rows, start=1):
        expect(row.startswith(f"{p.english['MSG15']} {number}: "), f"row {number} reads {row!r}")


@check
def flag_is_a_button_named_with_the_language(p):
    """The flag is a button, named with the language in use."""
    flag = p.find("push button", f"{p.english['LanguageText']}: English", p.surface)
    expect(p.has_state(flag, "focusable"), "the flag cannot take the focus")


@check
def the_keys_go_where_the_focus_is_announced(p):
    """A channel button opens its control box: the screen reader is told the focus is on Start, and the
    keys go there too (Tab moves on inside the box). Esc closes the box and gives the focus back to the
    channel button."""
    t = p.english
    p.double_click(p.children(p.find("list", t["MSG6"], p.surface))[0])  # a set to load
    p.wait_until(lambda: p.children(p.find("list", t["SelectedProgramsText"], p.surface)),
                 "the picked set in the selection")
    channel = p.find("push button", f"{t['MSG15']} 1, 0%", p.surface)
    p.focus(channel)
    p.key("space")
    box = p.wait_until(lambda: next((b for b in p.find_all("panel", None, p.surface)
                                     if b.name.strip() == f"{t['MSG15']} 1" and p.has_state(b, "showing")),
                                    None), "the control box")
    start = p.wait_for_focus(lambda o: o.name == "Start", "the focus announced on Start")
    expect(p.inside(start, box), "the Start that has the focus is not the box's")
    p.key("Tab")
    moved = p.wait_for_focus(lambda o: o != start, "the focus to move on from Start")
    expect(p.inside(moved, box), f"Tab from Start went to {moved.getRoleName()} {moved.name!r}, out of the box")
    p.key("Escape")
    p.wait_until(lambda: not p.has_state(box, "showing"), "Esc to close the control box")
    p.wait_for_focus(lambda o: o == channel, "the focus back on the channel button")


@check
def the_advanced_menu_takes_the_focus_and_hides_no_tab_stop(p):
    """Opening the Advanced menu puts the focus in it; while it is open no Tab stop lies under it; Esc
    closes it and gives the focus back to the Advanced button."""
    advanced = p.find("push button", p.english["Command10.Caption"], p.surface)
    menu = p.find("panel", "Advanced Menu", p.surface)
    p.focus(advanced)
    p.key("space")
    p.wait_until(lambda: p.has_state(menu, "showing"), "the Advanced menu")
    p.wait_for_focus(lambda o: p.inside(o, menu), "the focus inside the Advanced menu")
    mx, my, mw, mh = menu.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    seen = []
    for _ in range(45):
        before = p.announced()
        p.key("Tab")
        now = p.wait_for_focus(lambda o: o != before, "Tab to move the focus")
        seen.append(now.name)
        if p.inside(now, menu):
            continue
        x, y, w, h = now.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        covered = x < mx + mw and mx < x + w and y < my + mh and my < y + h
        # The channel buttons in front of the menu stay in reach.
        expect(not covered or (now.getRoleName() == "push button" and now.name.startswith(p.english["MSG15"])),
               f"Tab reached {now.getRoleName()} {now.name!r} under the Advanced menu")
    expect(len(set(seen)) > 10, f"Tab went round only {sorted(set(seen))}")
    p.key("Escape")
    p.wait_until(lambda: not p.has_state(menu, "showing"), "Esc to close the Advanced menu")
    p.wait_for_focus(lambda o: o == advanced, "the focus back on Advanced")


@check
def the_language_panel_moves_without_loading(p):
    """In the language panel the arrow keys move the focus from language to language without loading
    any; Return loads the one reached; Esc closes the panel and gives the focus back to the flag."""
    english = f"{p.english['LanguageText']}: English"
    flag = p.find("push button", english, p.surface)
    p.focus(flag)
    p.key("space")
    row = p.wait_for_focus(lambda o: o.getRoleName() == "radio button" and o.name == "English",
                           "the focus on the language in use")
    p.clear_events()
    passed = []
    for _ in range(4):
        p.key("Down")
        row = p.wait_for_focus(lambda o: o.getRoleName() == "radio button" and o.name not in passed + ["English"],
                               "Down to move to the next language")
        passed.append(row.name)
    time.sleep(0.5)
    p.pump()
    expect(p.find_all("push button", english, p.surface), f"passing over {passed} loaded a language")
    p.key("Escape")
    p.wait_for_focus(lambda o: o == flag, "Esc to give the focus back to the flag")
    expect(p.showing("radio button", "English") is None, "the language panel stays open after Esc")

    # Return loads the language reached, and one more Return on English brings it back.
    p.key("space")
    p.wait_for_focus(lambda o: o.getRoleName() == "radio button" and o.name == "English", "the panel again")
    p.key("Down")
    other = p.wait_for_focus(lambda o: o.getRoleName() == "radio button" and o.name != "English",
                             "Down to the next language")
    name = other.name
    p.key("Return")
    p.wait_until(lambda: not p.find_all("push button", english, p.surface), f"Return to load {name}")
    p.wait_until(lambda: p.showing("radio button", "English"), "the panel open after loading")
    p.key("Up")
    p.wait_for_focus(lambda o: o.getRoleName() == "radio button" and o.name == "English", "Up to English")
    p.key("Return")
    p.wait_until(lambda: p.find_all("push button", english, p.surface), "Return to load English again")
    if p.showing("radio button", "English"):
        p.key("Escape")
    p.wait_for_focus(lambda o: o == p.find("push button", english, p.surface), "the focus back on the flag")


@check
def escape_closes_the_small_windows(p):
    """Esc closes the custom set window and the channel identifier as their Cancel and Close do."""
    t = p.english
    for button, title in (("Command1.Caption", "ManualEntry.caption"),
                          ("IdentifyChannelsText", "ChannelIdentifier.Caption")):
        p.act(p.find("push button", t[button], p.surface))
        window = p.wait_until(lambda: next((w for w in p.children(p.app)
                                            if w.name == t[title] and p.has_state(w, "showing")), None),
                              f"the window {t[title]!r}")
        p.activate(window)
        p.key("Escape")
        p.wait_until(lambda: not p.has_state(window, "showing"), f"Esc to close {t[title]!r}")
        p.activate(p.main)


@check
def values_and_units_are_tied_to_their_captions(p):
    """The Advanced menu's values are labelled by their captions, the options' units by their fields."""
    menu = p.find("panel", "Advanced Menu", p.surface)
    for caption in ("TimerConflicts", "WriteConflicts", "Channel", "Command Sent"):
        label = p.find("label", caption, menu)
        values = [v for v in p.related(label, "label_for") if v.getRoleName() == "label"]
        expect(values, f"{caption!r} labels no value")
        expect(label in p.related(values[0], "labelled_by"), f"the value of {caption!r} has no label")
    options = p.find("panel", "Program Options", p.surface)
    for field, unit in (("Repeat every frequency", "X"), ("Repeat each  frequency set", "X"),
                        ("Repeat complete program", "X"), ("Duty Cycle", "%")):
        labels = [l.name for l in p.related(p.find("text", field, options), "labelled_by")]
        expect(field in labels and unit in labels, f"{field!r} is labelled by {labels}")


@check
def channel_states_are_pressed_announced_and_shown(p):
    """Start, Pause, Hold and Stop: each is announced, Pause and Hold show whether they are pressed, and
    the channel button's name carries its progress."""
    t = p.english
    database = p.find("list", t["MSG6"], p.surface)
    p.double_click(p.children(database)[0])  # the first set goes into the selection
    p.wait_until(lambda: p.children(p.find("list", t["SelectedProgramsText"], p.surface)),
                 "the picked set in the selection")
    channel = p.find("push button", f"{t['MSG15']} 1, 0%", p.surface)
    p.act(channel)
    box = p.wait_until(lambda: next((b for b in p.find_all("panel", None, p.surface)
                                     if b.name.strip() == f"{t['MSG15']} 1" and p.has_state(b, "showing")),
                                    None), "the control box")
    pause = p.find("check box", "Pause", box)
    hold = p.find("check box", "Hold", box)
    cases = [  # button, the state it leaves, Pause pressed, Hold pressed
        ("Start", "ChannelRunningText", False, False),
        ("Pause", "ChannelPausedText", True, False),
        ("Pause", "ChannelRunningText", False, False),
        ("Hold", "ChannelHeldText", False, True),
        ("Pause", "ChannelPausedText", True, False),
        ("Hold", "ChannelHeldText", False, True),
        ("Hold", "ChannelRunningText", False, False),
        ("Stop", "ChannelStoppedText", False, False),
    ]
    before = {"Pause": False, "Hold": False}
    for button, state, paused, held in cases:
        p.clear_events()
        p.act(next(b for b in p.children(box) if b.name == button))
        said = f"{t['MSG15']} 1: {t[state]}"
        p.wait_until(lambda: p.saw_event("object:state-changed:showing", "notification", said, 1),
                     f"the announcement {said!r} after {button}")
        expect_equal((p.has_state(pause, "checked"), p.has_state(hold, "checked")), (paused, held),
                     f"Pause and Hold pressed after {button} ({said})")
        # A reader that keeps the states it was told of hears each change.
        for toggle, now in (("Pause", paused), ("Hold", held)):
            if now != before[toggle]:
                p.wait_until(lambda: p.saw_event("object:state-changed:checked", "check box", toggle, int(now)),
                             f"the news that {toggle} is {'pressed' if now else 'released'} after {button}")
            before[toggle] = now


@check
def program_graph_has_a_text_alternative(p):
    """The bank overview's program graph is an image with words: the channel, its steps and its time.
    With no row chosen it shows the channel whose control box is open."""
    p.key("F2")
    overview = p.wait_until(lambda: next((w for w in p.children(p.app) if w.name == p.english["OverviewTitle"]
                                          and p.has_state(w, "showing")), None), "the bank overview")
    graph = p.find("image", p.english["GraphTitleText"], overview)
    p.wait_until(lambda: graph.description.startswith(f"{p.english['OverviewChannelText']} 1"),
                 f"the graph's description of channel 1 (it says {graph.description!r})")
    expect("1000 Hz" in graph.description, f"the graph's description {graph.description!r}")


@check
def a_new_language_reaches_every_name_and_description(p):
    """After choosing another language every name and description is in it, hidden windows included,
    and the screen reader is told of each change."""
    german = read_language_file(os.path.join(p.languages, "Deutsch.txt"))
    p.act(p.find("push button", p.english["CloseControlBoxText"], p.surface))
    p.activate(p.main)
    p.clear_events()
    flag = p.find("push button", f"{p.english['LanguageText']}: English", p.surface)
    p.act(flag)
    # The reader's user moves to the language's row and presses Space.
    p.focus(p.wait_until(lambda: next((r for r in p.find_all("radio button", "Deutsch", p.surface)
                                       if p.has_state(r, "showing")), None), "the language panel"))
    p.key("space")
    p.wait_until(lambda: p.find_all("push button", f"{german['LanguageText']}: Deutsch", p.surface),
                 "the flag named in German")
    told = [  # role, German name, change that must have been sent (the control's own words or its label's)
        ("text", german["Label52.Caption"], "accessible-name"),               # named by its caption
        ("push button", german["Command2.Caption"], "accessible-description"),  # its tooltip
        ("push button", german["SelectAllDatabasesText"], "accessible-name"),
        ("list", german["SelectedProgramsText"], "accessible-name"),
        ("check box", german["Label24.Caption"], "accessible-name"),
    ]
    for role, name, change in told:
        p.find(role, name, p.surface)
        p.wait_until(lambda: p.saw_event("object:property-change:" + change, role, name),
                     f"the {change} change of {role} {name!r}")
    expect_equal(p.find("push button", german["Command2.Caption"], p.surface).description,
                 german["Command2.ToolTipText"], "the description of Clear Search")
    devices = p.find("list", german["MSG11"], p.surface)
    rows = [r.name for r in p.children(devices)]
    expect(rows and all(r.startswith(f"{german['MSG15']} {n}: ") for n, r in enumerate(rows, start=1)),
           f"the device rows read {rows}")

    # The windows that were not open when the language changed speak German once they open.
    p.act(p.find("push button", german["IdentifyChannelsText"], p.surface))
    identifier = p.wait_until(lambda: next((w for w in p.children(p.app)
                                            if w.name == german["ChannelIdentifier.Caption"]), None),
                              "the channel identifier")
    p.find("list", german["IdentifierHeadingText"], identifier)
    p.find("push button", german["CloseText"], identifier)
    p.act(p.find("push button", german["Command1.Caption"], p.surface))
    entry = p.wait_until(lambda: next((w for w in p.children(p.app) if w.name == german["ManualEntry.caption"]),
                                      None), "the custom program entry")
    write = p.find("push button", german["CustomWriteText"], entry)
    expect_equal(write.description, german["CustomWriteTipText"], "the description of Write To File")


@check
def top_level_windows_are_windows(p):
    """Every top-level window is a window (frame) for a screen reader, not an anonymous filler. Run last,
    when the checks before have opened the overview, the channel identifier and the custom entry."""
    windows = p.children(p.app)
    expect(len(windows) >= 5, f"only the windows {[w.name for w in windows]} were opened")
    for window in windows:
        expect(window.getRoleName() in ("frame", "dialog", "window"),
               f"top-level {window.name!r} is a {window.getRoleName()}")


def run_in_a_session_of_its_own(args):
    """The scratch folder, the X server and the D-Bus session of one run, each its own, so that runs side
    by side never meet (the accessibility bus's socket lives in the session's runtime folder, named
    after the display); then this script again inside them."""
    work = tempfile.mkdtemp(prefix="halvex-atspi-")
    runtime = os.path.join(work, "runtime")
    os.mkdir(runtime, 0o700)
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24",
                             "-nolisten", "tcp"], pass_fds=[write_end], stderr=subprocess.DEVNULL)
    os.close(write_end)
    display = os.read(read_end, 64).decode().strip()
    os.close(read_end)
    try:
        if not display:
            print("FAIL start: Xvfb gave no display number\n0 passed, 1 failed")
            return 1
        env = dict(os.environ, DISPLAY=":" + display, XDG_RUNTIME_DIR=runtime, HALVEX_ATSPI_WORK=work)
        return subprocess.run(["dbus-run-session", "--", sys.executable, os.path.abspath(__file__)] + sys.argv[1:],
                              env=env).returncode
    finally:
        xvfb.terminate()
        xvfb.wait()
        shutil.rmtree(work, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", required=True, help="the halvex binary")
    parser.add_argument("--gensim", required=True, help="the halvex-gensim binary")
    parser.add_argument("--share", required=True, help="the shipped data folder (share/halvex)")
    parser.add_argument("--timeout", type=float, default=15.0, help="seconds to wait for any one thing")
    parser.add_argument("--check", action="append", help="run only these checks (and those before them "
                                                         "that set up their state are not run)")
    args = parser.parse_args()
    for path in ("program", "gensim", "share"):
        setattr(args, path, os.path.abspath(getattr(args, path)))

    if "HALVEX_ATSPI_WORK" not in os.environ:
        return run_in_a_session_of_its_own(args)
    program = Program(args)
    program.english = read_language_file(os.path.join(args.share, "Languages", "English.txt"))
    passed = failed = 0
    try:
        program.start()
        for fn in CHECKS:
            if args.check and fn.__name__ not in args.check:
                continue
            started = time.monotonic()
            try:
                fn(program)
                passed += 1
                print(f"PASS {fn.__name__} ({time.monotonic() - started:.1f} s)", flush=True)
            except CheckFailed as e:
                failed += 1
                print(f"FAIL {fn.__name__}: {e}", flush=True)
            except Exception:
                failed += 1
                print(f"FAIL {fn.__name__}: {traceback.format_exc()}", flush=True)
    except CheckFailed as e:
        print(f"FAIL start: {e}", flush=True)
        failed += 1
    finally:
        program.stop()
    print(f"{passed} passed, {failed} failed")
    return 0 if failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())

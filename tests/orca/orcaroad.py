#!/usr/bin/python3
"""Vandrel as a blind user hears it: Orca, the screen reader Debian ships,
reads the program on a private desktop, and every step of the road is judged
by what Orca speaks and what it shows on a braille display.

The desktop is the AT-SPI tests' own (tests/atspi/desktop.py): an X server, a
D-Bus session bus and the accessibility bus on it, with the bus's IsEnabled
and ScreenReaderEnabled set, as a desktop sets them when its reader starts.
Orca runs there with a home and settings of its own (orcarun.py, which writes
what it says a line at a time). Keys go in through xdotool, as a keyboard's:
Tab and the program's keys, and Orca's own commands (flat review on the
keypad, its click on the reviewed item). A step waits until what it must
hear has been spoken and Orca has then gone quiet, never a fixed time.

Each step names the phrases its speech must hold and the braille lines it
must show, in their order; a nameless word ("panel", "filler", "unknown")
spoken anywhere fails the step. The sprite drawn is not symmetric, and the
file saved on the way is read back byte for byte.

usage: orcaroad.py VANDREL QT_VERSION
  QT_VERSION  the Qt the program is built with: from 6.8 on it announces what
              changes away from the focus, and the road requires Orca to say it
Prints a line for each step and a closing "N passed, N failed" line; exits
non-zero on any failure.
"""

import json
import os
import re
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "atspi"))
from desktop import WAIT, Desktop  # noqa: E402

# The whole run, set-up included. CTest's own limit lies above it.
RUN_LIMIT = 420
# Orca has gone quiet once it has said nothing new for this long, after it
# has said what the step waits for.
QUIET = 0.6
# Words that stand for an object with no name or role of its own.
NAMELESS = re.compile(r"\b(panel|filler|unknown)\b", re.IGNORECASE)
ORCARUN = os.path.join(os.path.dirname(os.path.abspath(__file__)), "orcarun.py")

# Orca's settings: no echo of the keys the road presses, which would only
# come between the words the steps listen for.
SETTINGS = """{
    "general": {},
    "profiles": {"default": {"profile": ["Default", "default"], "enableKeyEcho": false}},
    "pronunciations": {},
    "keybindings": {}
}
"""


class Step:
    """Keys pressed, then the phrases Orca must speak (each a substring of
    one utterance, in their order) and the braille lines it must show (each
    a substring of one line, in order). A key may be given as (key, phrase):
    the next key waits until Orca has said that, as a person waits to hear a
    window open before going on in it. After every key Orca is let go quiet."""

    def __init__(self, name, keys, says=(), braille=(), anywhere=(), check=None):
        self.name = name
        self.keys = [key if isinstance(key, tuple) else (key, None) for key in keys]
        self.says = list(says)
        self.braille = list(braille)
        # Phrases spoken at any point of the step: an announcement, which a
        # reader speaks when it comes to it, before or after the focus.
        self.anywhere = list(anywhere)
        self.check = check


def cells_line(row, checked=()):
    """What Orca speaks for a row of the grid in flat review."""
    return " ".join("%s Row %d, column %d" % ("checked" if column in checked else "not checked",
                                             row, column)
                    for column in range(1, 9))


def cells_braille(row, checked=()):
    """The same row on a braille display: "<x>" a set cell, "< >" a clear one."""
    return " ".join("%s Row %d, column %d" % ("<x>" if column in checked else "< >", row, column)
                    for column in range(1, 9))


def desktop_road(desktop, announces):
    """The road on the desktop. Cell (1, 2) and cell (2, 1) are set, so the
    sprite reads differently with its rows and columns swapped. Where the
    program announces what changes away from the focus (announces), the
    steps hear that too."""
    home = desktop.home

    def said(*words):
        return list(words) if announces else []
    saved = os.path.join(home, "road.83B")
    sprite = ["01000000", "10000000"] + ["00000000"] * 6
    expected = "".join(".db %%%s\r\n" % row for row in sprite).encode("latin-1")

    def file_saved():
        try:
            with open(saved, "rb") as stream:
                data = stream.read()
        except OSError as error:
            return "no file %s: %s" % (saved, error)
        return None if data == expected else "the file holds %r" % data

    def program_ended():
        try:
            desktop.app.wait(timeout=WAIT)
        except subprocess.TimeoutExpired:
            return "the program is still running"
        return None

    return [
        Step("Orca starts, and the editor has the focus on Update Binary Box", [],
             says=["Screen reader on.", "Vandrel frame", button("Update Binary Box"),
                   "Writes the grid into the Binary Box as eight .db lines."],
             braille=[re.compile(r"Update Binary Box (push )?button")]),
        Step("flat review reads the grid's first row, each cell by name and state",
             ["KP_Up", "KP_Page_Up"],
             says=[cells_line(1)], braille=[cells_braille(1)]),
        Step("Orca's click on the second cell sets it, as the cell then reads",
             ["KP_Begin", "KP_Right", "KP_Right", "KP_Divide", "KP_Begin"],
             says=["not checked", "Row 1, column 1", "not checked", "checked"],
             anywhere=said("Row 1, column 2 checked")),
        Step("the row reads with its cell set", ["KP_Up"],
             says=[cells_line(1, [2])], braille=[cells_braille(1, [2])]),
        Step("the second row's first cell set the same way",
             ["KP_Page_Up", "KP_Begin", "KP_Divide", "KP_Up"],
             says=[cells_line(2), "not checked", cells_line(2, [1])],
             anywhere=said("Row 2, column 1 checked"),
             braille=[cells_braille(2, [1])]),
        Step("flat review reads the Binary Box's design text before any Update",
             ["KP_Up"] + ["KP_Page_Up"] * 11,
             says=[cells_line(8), re.compile(r"^\s*Binary Box\s*$")],
             braille=[re.compile(r"^\s*Binary Box \$l$")]),
        Step("F10 opens the menu bar's File menu, and Escape closes it",
             [("F10", "File"), ("Down", "New"), "Escape", "Escape"],
             says=["File", "New", button("Update Binary Box")]),
        Step("Space presses Update Binary Box, and flat review reads the Binary Box's lines",
             ["space", "KP_Up"] + ["KP_Page_Up"] * 13,
             says=[cells_line(8), ".db %01000000", "Load 83B File", ".db %10000000"],
             anywhere=said("Binary Box updated"),
             braille=[".db %01000000", ".db %10000000"]),
        Step("Orca's command for the reviewed object names the Binary Box, its role and its lines",
             ["KP_Insert+KP_Begin"],
             says=["Binary Box read only text", ".db %01000000",
                   "The sprite as eight .db lines, written by Update Binary Box"]),
        Step("Save opens on its Folder list, naming the entry its keys start from",
             ["ctrl+s"],
             says=["Save dialog", "Folder", os.path.basename(home)]),
        # The drive is the volume that holds the home folder: "/" on a
        # machine, another mount point in a root or a container.
        Step("the Drive box reads its drive", ["Tab"],
             says=["Drive combo box"], braille=[re.compile(r"Drive /\S* combo box")]),
        Step("the Path field reads its path whole", ["Tab", "Tab", "Tab"],
             says=["Path: text", home + "/filename.83B selected"],
             braille=["Path: " + home + "/filename.83B"]),
        Step("a name typed, then Ok: the file is saved, and the editor is back",
             ["ctrl+a", "type:" + saved, "shift+Tab", ("shift+Tab", button("Ok")), "space"],
             says=[button("Ok"), "Vandrel", button("Update Binary Box")], check=file_saved),
        Step("New, then Load, which opens on its Drive box",
             ["ctrl+n", "ctrl+o"],
             says=["Load dialog", "Drive combo box"], anywhere=said("Grid cleared"),
             braille=[re.compile(r"Drive /\S* combo box")]),
        Step("the Files list names the saved file", ["Tab"] * 5,
             says=["Files", "road.83B"]),
        Step("the file chosen, then Ok: the grid reads as it was saved",
             ["space", "shift+Tab", ("shift+Tab", button("Ok")), ("space", "Update Binary Box"),
              "KP_Up", "KP_Page_Up", "KP_Page_Up"],
             says=[button("Ok"), "Vandrel", cells_line(1, [2]), cells_line(2, [1])],
             anywhere=said("Sprite loaded")),
        Step("Quit asks, and Enter answers Yes",
             [("ctrl+q", "Are you sure you want to quit?"), "Return"],
             says=["Are you sure you want to quit?", button("Yes")], check=program_ended),
    ]


class Orca:
    """Orca on the desktop: started once the program is up, read from the
    file orcarun.py writes a record at a time."""

    def __init__(self, desktop):
        self.desktop = desktop
        self.said_path = os.path.join(desktop.home, "orca-said")
        self.lines = []

    def start(self):
        prefs = os.path.join(self.desktop.home, "orca-prefs")
        os.makedirs(prefs)
        with open(os.path.join(prefs, "user-settings.conf"), "w") as stream:
            stream.write(SETTINGS)
        env_extra = {
            # No speech server to start: there is no sound device, and Orca
            # writes what it says all the same.
            "SPEECHD_ADDRESS": "unix_socket:" + os.path.join(self.desktop.runtime, "no-speechd"),
        }
        self.desktop.env.update(env_extra)
        self.desktop._start("orca", ["/usr/bin/python3", ORCARUN, self.said_path, "-u", prefs],
                            stdout=self.desktop._log("orca"), stderr=subprocess.STDOUT)

    def pump(self):
        """Takes in all Orca has said and shown: (kind, text). Each record
        is a line, written whole; a last one without its line end is still
        being written."""
        try:
            with open(self.said_path, encoding="utf-8", errors="replace") as stream:
                logged = stream.read()
        except FileNotFoundError:
            return
        lines = []
        for line in logged[:logged.rfind("\n") + 1].splitlines():
            ((kind, text),) = json.loads(line).items()
            lines.append((kind, text.strip()))
        self.lines = lines

    def since(self, mark, kind):
        return [text for what, text in self.lines[mark:] if what == kind]

    def wait(self, mark, says, braille, anywhere=()):
        """Waits until the speech since mark holds says and the braille lines
        hold braille, each in order, and the speech holds each of anywhere,
        then until Orca has gone quiet. Returns what is missing, or None."""
        deadline = time.monotonic() + WAIT
        while True:
            self.pump()
            spoken = self.since(mark, "speech")
            missing = (in_order(spoken, says) or in_order(self.since(mark, "braille"), braille)
                       or next((phrase for phrase in anywhere if in_order(spoken, [phrase])), None))
            if missing is None or time.monotonic() > deadline:
                break
            time.sleep(0.05)
        # Quiet: nothing new for QUIET seconds, within the step's limit.
        count = len(self.lines)
        quiet_since = time.monotonic()
        while time.monotonic() - quiet_since < QUIET and time.monotonic() < deadline + WAIT:
            time.sleep(0.05)
            self.pump()
            if len(self.lines) != count:
                count = len(self.lines)
                quiet_since = time.monotonic()
        return missing


def heard(phrase, line):
    """A phrase is heard in a line that holds it, or, given as a compiled
    pattern, in a line where the pattern is found."""
    if isinstance(phrase, re.Pattern):
        return phrase.search(line) is not None
    return phrase in line


def button(name):
    """A button as Orca speaks it: "push button" in Orca 43, "button" later."""
    return re.compile(re.escape(name) + r" (push )?button")


def in_order(lines, wanted):
    """None when each wanted phrase is heard in a line, each after the last;
    otherwise the first phrase that is not."""
    at = 0
    for phrase in wanted:
        while at < len(lines) and not heard(phrase, lines[at]):
            at += 1
        if at == len(lines):
            return phrase
        at += 1
    return None


def press(desktop, key):
    if key.startswith("type:"):
        command = ["xdotool", "type", "--delay", "20", key[len("type:"):]]
    else:
        command = ["xdotool", "key", "--clearmodifiers", key]
    subprocess.run(command, env=desktop.env, check=True, timeout=WAIT)


def set_screen_reader_status(desktop):
    """The accessibility bus told that a screen reader runs, as a desktop
    tells it when its reader starts; Qt turns its bridge on for it."""
    for prop in ("IsEnabled", "ScreenReaderEnabled"):
        subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus",
                        "/org/a11y/bus", "org.freedesktop.DBus.Properties.Set",
                        "string:org.a11y.Status", "string:" + prop, "variant:boolean:true"],
                       env=desktop.env, check=True, capture_output=True, timeout=WAIT)


def run(binary, qt_version):
    announces = tuple(int(part) for part in qt_version.split(".")[:2]) >= (6, 8)
    desktop = Desktop(binary)
    passed = failed = 0
    try:
        desktop.start_x()
        desktop.start_session_bus()
        desktop.start_accessibility_bus()
        set_screen_reader_status(desktop)
        # The program's working folder is the home folder, where Save starts.
        os.chdir(desktop.home)
        desktop.start_program()
        orca = Orca(desktop)
        orca.start()
        for step in desktop_road(desktop, announces):
            mark = len(orca.lines)
            missing = None
            for key, heard in step.keys:
                at = len(orca.lines)
                press(desktop, key)
                missing = orca.wait(at, [heard] if heard else [], [])
                if missing is not None:
                    break
            if missing is None:
                missing = orca.wait(mark, step.says, step.braille, step.anywhere)
            spoken = orca.since(mark, "speech")
            nameless = [line for line in spoken if NAMELESS.search(line)]
            problem = None
            if missing is not None:
                problem = "Orca did not say or show %r" % getattr(missing, "pattern", missing)
            elif nameless:
                problem = "Orca spoke a nameless object: %r" % nameless
            elif step.check:
                problem = step.check()
            if problem is None:
                passed += 1
                print("ok    %s" % step.name)
            else:
                failed += 1
                print("FAIL  %s: %s\n      it said: %s\n      it showed: %s"
                      % (step.name, problem, spoken, orca.since(mark, "braille")))
                if not orca.lines:
                    print("FAIL  Orca said nothing at all; the road stops here. Orca's output:\n%s"
                          % desktop.log_tail("orca"))
                    break
    finally:
        desktop.stop()
    print("%d passed, %d failed" % (passed, failed))
    return 1 if failed else 0


def on_alarm(signum, frame):
    raise SystemExit("the run took longer than %d s" % RUN_LIMIT)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    signal.signal(signal.SIGALRM, on_alarm)
    signal.alarm(RUN_LIMIT)
    return run(os.path.abspath(sys.argv[1]), sys.argv[2])


if __name__ == "__main__":
    sys.exit(main())

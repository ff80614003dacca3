"""What the Orca roads share: Orca started on a private desktop with a home
and settings of its own (orcarun.py writes what it says a line at a time),
the steps of a road, keys pressed as a keyboard's through xdotool, and the
walk that judges each step by what Orca speaks and shows on a braille
display. A step waits until what it must hear has been spoken and Orca has
then gone quiet, never a fixed time; a nameless word ("panel", "filler",
"unknown") spoken anywhere fails the step."""

import json
import os
import re
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "atspi"))
from desktop import WAIT  # noqa: E402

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
    window open before going on in it. After every key Orca is let go quiet.
    Phrases the step refuses must not be spoken after its last key."""

    def __init__(self, name, keys, says=(), braille=(), anywhere=(), check=None, refuses=()):
        # A key may also be a function of the desktop and Orca: a move that
        # waits for what it needs itself, and returns what is wrong or None.
        self.name = name
        self.keys = [key if isinstance(key, tuple) else (key, None) for key in keys]
        self.says = list(says)
        self.braille = list(braille)
        # Phrases spoken at any point of the step: an announcement, which a
        # reader speaks when it comes to it, before or after the focus.
        self.anywhere = list(anywhere)
        self.check = check
        self.refuses = list(refuses)


def cells_line(row, checked=()):
    """What Orca speaks for a row of the grid in flat review."""
    return " ".join("%s Row %d, column %d" % ("checked" if column in checked else "not checked",
                                             row, column)
                    for column in range(1, 9))


def cells_braille(row, checked=()):
    """The same row on a braille display: "<x>" a set cell, "< >" a clear one."""
    return " ".join("%s Row %d, column %d" % ("<x>" if column in checked else "< >", row, column)
                    for column in range(1, 9))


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

    def press(self, key):
        press(self.desktop, key)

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


def window(title):
    """A window coming back, as Orca speaks it: "Vandrel frame" when it
    presents the window itself, or the bare title when it names the window
    as the context of the focus it reads next; either comes first."""
    return re.compile("^" + re.escape(title) + r"( frame)?\.?$")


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



def walk(desktop, orca, steps):
    """Walks the steps, printing a line for each: (passed, failed)."""
    passed = failed = 0
    for step in steps:
        mark = last = len(orca.lines)
        missing = None
        for key, heard in step.keys:
            at = len(orca.lines)
            last = at
            if callable(key):
                # A move of its own, which says what went wrong, if anything.
                missing = key(desktop, orca)
            else:
                press(desktop, key)
                missing = orca.wait(at, [heard] if heard else [], [])
            if missing is not None:
                break
        if missing is None:
            missing = orca.wait(mark, step.says, step.braille, step.anywhere)
        spoken = orca.since(mark, "speech")
        nameless = [line for line in spoken if NAMELESS.search(line)]
        refused = [line for line in orca.since(last, "speech")
                   if any(phrase in line for phrase in step.refuses)]
        problem = None
        if missing is not None:
            problem = "Orca did not say or show %r" % getattr(missing, "pattern", missing)
        elif nameless:
            problem = "Orca spoke a nameless object: %r" % nameless
        elif refused:
            problem = "Orca said what this step must not: %r" % refused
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
    return passed, failed


def run_road(desktop, start, road):
    """The road on a private desktop: an X server, a session bus and the
    accessibility bus on it, told that a screen reader runs; then what
    start() starts there, then Orca, and the road walked. Everything started
    ends with it. Prints the closing line; returns the exit status."""
    passed = failed = 0
    try:
        desktop.start_x()
        desktop.start_session_bus()
        desktop.start_accessibility_bus()
        set_screen_reader_status(desktop)
        start()
        orca = Orca(desktop)
        orca.start()
        passed, failed = walk(desktop, orca, road)
    finally:
        desktop.stop()
    print("%d passed, %d failed" % (passed, failed))
    return 1 if failed else 0


def within(limit, run, *args):
    """run(*args), ended with a message if the whole of it takes longer than
    limit seconds (set-up included; CTest's own limit lies above it)."""
    def on_alarm(signum, frame):
        raise SystemExit("the run took longer than %d s" % limit)
    signal.signal(signal.SIGALRM, on_alarm)
    signal.alarm(limit)
    return run(*args)

#!/usr/bin/python3
"""Vandrel in the browser as a blind user hears it: the site in Chromium or
Firefox, each headful on a private desktop (a browser gives its page to a
screen reader only there), read by Orca through AT-SPI, and every step
judged by what Orca speaks and shows on a braille display.

The road is a blind user's: the page presented, browse mode's quick key to
the page's "Enable Screen Reader" button, the reader then on the editor's
focused button; cells found by browse mode's check-box key and set with
Space; Update pressed, and the Binary Box read line by line; Save opened by
its key, its Drive box and Path field read, a name typed and Ok pressed,
the download read back byte for byte; then, in Firefox, New from the File
menu, opened from the menu bar's line in browse mode, the cells read clear
after it; Load by its key with the saved file chosen from its Files list,
the cells read set; in Firefox, Export from the File menu, its Path field
read, and the demo's download read back; and Quit from the File menu. The
keys the browsers keep for themselves (F10, Ctrl+N, Ctrl+W, and Ctrl+Q in
Firefox) are not pressed.

usage: browserroad.py chromium|firefox SITE
Prints a line for each step and a closing "N passed, N failed" line; exits
non-zero on any failure.
"""

import json
import os
import re
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "atspi"))
from desktop import WAIT, Desktop  # noqa: E402
from orcaread import Step, button, in_order, press, run_road, within  # noqa: E402

RUN_LIMIT = 420
# Anything at all said.
SAID = re.compile(r"\S")
# The program's home folder in the browser, where Save starts.
HOME = "/home/web_user"
SERVE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "web", "serve.py")

# Firefox's first start asks nothing and shows only the page.
FIREFOX_PREFS = """
user_pref("browser.shell.checkDefaultBrowser", false);
user_pref("browser.aboutwelcome.enabled", false);
user_pref("browser.startup.homepage_override.mstone", "ignore");
user_pref("startup.homepage_welcome_url", "");
user_pref("datareporting.policy.dataSubmissionEnabled", false);
user_pref("toolkit.telemetry.reportingpolicy.firstRun", false);
user_pref("browser.download.useDownloadDir", true);
user_pref("browser.download.always_ask_before_handling_new_types", false);
user_pref("browser.download.alwaysOpenPanel", false);
user_pref("dom.storageManager.prompt.testing", true);
user_pref("dom.storageManager.prompt.testing.allow", true);
"""


# Chromium's profile, like Firefox's, keeps the download list shut when a
# download is done ("Show downloads when they're done" off). Shown, it holds
# the reader until Alt+Shift+A and Escape leave it.
CHROMIUM_PREFERENCES = {"download_bubble": {"partial_view_enabled": False}}


def browser_argv(engine, profile, url):
    if engine == "chromium":
        os.makedirs(os.path.join(profile, "Default"))
        with open(os.path.join(profile, "Default", "Preferences"), "w") as stream:
            json.dump(CHROMIUM_PREFERENCES, stream)
        return ["chromium", "--no-sandbox", "--disable-dev-shm-usage", "--no-first-run",
                "--no-default-browser-check", "--user-data-dir=" + profile,
                "--force-renderer-accessibility", "--disable-gpu",
                "--window-position=0,0", "--window-size=1280,1000", url]
    with open(os.path.join(profile, "user.js"), "w") as stream:
        stream.write(FIREFOX_PREFS)
    return ["firefox-esr", "--no-remote", "--profile", profile, "--width", "1280",
            "--height", "1000", url]


def mode(wanted):
    """Orca's browse or focus mode, toggled (Orca+A) until Orca says it is in
    the one wanted."""
    def toggle(desktop, orca):
        for _ in range(2):
            at = len(orca.lines)
            orca.press("KP_Insert+a")
            said = re.compile("(Browse|Focus) mode")
            if orca.wait(at, [said], []) is not None:
                return "Orca said no mode"
            if any(("%s mode" % wanted) in line for line in orca.since(at, "speech")):
                return None
        return "Orca would not go into %s mode" % wanted
    return toggle


def until(key, phrase, most=40):
    """The key pressed until Orca says the phrase, as a person goes down a
    page line by line to what they are after. A key Orca says nothing to
    ends the search: the reader is not where the road thinks."""
    def move(desktop, orca):
        for _ in range(most):
            at = len(orca.lines)
            press(desktop, key)
            if orca.wait(at, [SAID], []) is not None:
                return "Orca said nothing to %s" % key
            if in_order(orca.since(at, "speech"), [phrase]) is None:
                return None
        return "%s pressed %d times, and Orca never said %r" % (key, most, phrase)
    return move


def menu(name):
    """The File menu opened from the menu bar's line in browse mode, and
    the key pressed down it until Orca says the entry."""
    return [mode("Browse"), "ctrl+Home", until("Down", "Menu bar menu bar"),
            ("Return", "File menu"), until("Down", name, 8)]


def browser_road(desktop, engine):
    downloads = os.path.join(desktop.home, "Downloads")
    sprite = ["01000000", "10000000"] + ["00000000"] * 6
    expected = "".join(".db %%%s\r\n" % row for row in sprite).encode("latin-1")

    def downloaded(name, holds, what):
        """A check that the download name comes, holding what holds() accepts."""
        def check():
            path = os.path.join(downloads, name)
            deadline = time.monotonic() + WAIT
            while time.monotonic() < deadline:
                try:
                    with open(path, "rb") as stream:
                        if holds(stream.read()):
                            return None
                except OSError:
                    pass
                time.sleep(0.1)
            listed = os.listdir(downloads) if os.path.isdir(downloads) else []
            return "no download %s with %s in %s: %s" % (name, what, downloads, listed)
        return check

    def demo(data):
        return (data.startswith(b";This file was generated by Vandrel.")
                and b"sprite:\r\n" + expected in data)

    return [
        Step("the page loads and Orca presents it", [],
             says=[re.compile(r"Vandrel")]),
        Step("Enable Screen Reader is the page's first object; pressing it puts the reader "
             "on the editor's focused button",
             [mode("Browse"), ("ctrl+Home", "Enable Screen Reader push button"), "Return"],
             says=["Enable Screen Reader", button("Update Binary Box"),
                   "Writes the grid into the Binary Box as eight .db lines."]),
        Step("the check-box key finds the first cells by name and state, and Space sets one",
             [mode("Browse"), "ctrl+Home", "x", ("x", "Row 1, column 2"), "space"],
             says=["Row 1, column 1 check box not checked", "Row 1, column 2 check box not checked",
                   "checked"],
             anywhere=["Row 1, column 2 checked"],
             braille=["<x> Row 1, column 2"]),
        Step("the second row's first cell set the same way",
             ["x"] * 6 + [("x", "Row 2, column 1"), "space"],
             says=["Row 2, column 1 check box not checked", "checked"],
             anywhere=["Row 2, column 1 checked"],
             braille=["<x> Row 2, column 1"]),
        Step("the button key reaches Update Binary Box, and pressing it updates the Binary Box",
             [("b", "Update Binary Box"), "Return"],
             says=[button("Update Binary Box")], anywhere=["Binary Box updated"]),
        Step("browse mode reads the Binary Box, a sprite row a line, the rows in their order",
             [mode("Browse"), "ctrl+Home", until("Down", "Binary Box read only entry"), "Down"],
             says=["Binary Box read only entry .db %01000000", ".db %10000000"],
             braille=["Binary Box .db %01000000", "Binary Box .db %10000000"]),
        # An about window has no controls: the reader is put in it, and its
        # title bar's Close, a button before it, closes it.
        Step("The Author opens by its key, its text read", [mode("Focus"), "ctrl+a"],
             says=["Vandrel program icon Made by the Vandrel developers, 2026. Feedback and "
                   "suggestions are welcome by e-mail: vandrel@users.noreply.example"],
             braille=["About the Author dialog"]),
        Step("its title bar's Close, found by the button key back, closes it, and the editor "
             "has the keyboard again",
             [mode("Browse"), ("shift+b", button("Close")), "Return"],
             says=[button("Close"), button("Update Binary Box")]),
        # The editor hidden as Save opens keeps the reader's focus until
        # Save's list has it: the reader is never left on the page itself,
        # from where it would read on into the page's panel.
        Step("Save opens by its key on its Folder list, naming the dialog and the entry its "
             "keys start from, and the reader stays in focus mode",
             [mode("Focus"), "ctrl+s"],
             says=["Save dialog", "Folder", "web_user"],
             refuses=["Browse mode", "Stored files", "scroll bar"]),
        Step("the Drive box reads its drive", ["Tab"],
             says=["Drive combo box", "/"], braille=[re.compile(r"Drive /\S* combo box")]),
        Step("the Path field reads its name and path", ["Tab", "Tab", "Tab"],
             says=["Path entry " + HOME + "/filename.83B"]),
        Step("a name typed, then Ok: the file is saved and downloaded",
             ["ctrl+a", "type:" + HOME + "/road.83B", "shift+Tab",
              ("shift+Tab", button("Ok")), "space"],
             says=[button("Ok")],
             check=downloaded("road.83B", lambda data: data == expected, "the sprite's bytes")),
    ] + ([
        # Orca 43's Chromium script drops the focus that comes after a File
        # menu's entry is pressed (the editor's control after New, Export's
        # controls one after another, at times): its locus, the entry, is gone
        # with the menu, and its check for a find bar raises on it. So New
        # and Export are walked in Firefox only.
        Step("the menu bar's line opens the File menu, whose New clears the grid",
             menu("New") + ["Return"],
             says=["File menu", "New"], anywhere=["Grid cleared"]),
        Step("the cells set before read clear after New, with what a toggle does",
             [mode("Browse"), "ctrl+Home", "x", ("x", "Row 1, column 2")],
             says=["Row 1, column 2 check box not checked", "Clear; toggle to set this cell."]),
    ] if engine == "firefox" else []) + [
        Step("Load opens by its key on its Drive box", [mode("Focus"), "ctrl+o"],
             says=["Drive combo box"]),
        Step("the Files list names the saved file", ["Tab"] * 5,
             says=["Files", "road.83B"]),
        Step("the file chosen, then Ok: the sprite is loaded",
             [mode("Focus"), "space", "shift+Tab", ("shift+Tab", button("Ok")), "space"],
             says=[button("Ok")], anywhere=["Sprite loaded"]),
        Step("the loaded cells read set, with what a toggle does",
             [mode("Browse"), "ctrl+Home", "x", ("x", "Row 1, column 2")],
             says=["Row 1, column 2 check box checked", "Set; toggle to clear this cell."]),
    ] + ([
        Step("Export on the File menu opens on its OK button",
             menu("Export Ion demo (*.asm)") + [("Return", button("OK"))],
             says=[button("OK"), "Writes the Ion demo source to the path."]),
        Step("Export's Path field reads its name and path", [mode("Focus"), "Tab", "Tab", "Tab"],
             says=["Drive combo box", "Folder", "Path entry " + HOME + "/filename.asm"]),
        Step("a name typed, then OK: the demo is written with the sprite and downloaded",
             ["ctrl+a", "type:" + HOME + "/road.asm", "shift+Tab", "shift+Tab",
              ("shift+Tab", button("OK")), "space"],
             says=[button("OK")], check=downloaded("road.asm", demo, "the sprite's rows")),
    ] if engine == "firefox" else []) + [
        # Orca gives no context to a focus whose last one is gone (the menu's
        # entry, gone with the menu). Chromium's box shows its question on
        # the braille line as it opens; Firefox's where-am-I shows it there.
        Step("Quit on the File menu asks first, on its Yes button, the question on braille",
             menu("Quit") + [("Return", button("Yes")), "KP_Enter"],
             says=[button("Yes")], braille=["Are you sure you want to quit?"]),
        Step("Yes ends the program, and the page says so", ["Return"],
             anywhere=["Vandrel has ended"]),
    ]


def run(engine, site):
    desktop = Desktop(engine)

    def start():
        server = desktop._start("server", [sys.executable, SERVE, site, "0"],
                                stdout=subprocess.PIPE, stderr=desktop._log("server"))
        origin = server.stdout.readline().decode().strip().rstrip("/")
        profile = os.path.join(desktop.home, "profile")
        os.makedirs(profile)
        env = dict(desktop.env)
        # A browser, like Qt 6.4, finds the accessibility bus through
        # org.a11y.Bus on the session bus.
        env.pop("AT_SPI_BUS_ADDRESS", None)
        browser = subprocess.Popen(browser_argv(engine, profile, origin + "/"), env=env,
                                   stdin=subprocess.DEVNULL, stdout=desktop._log(engine),
                                   stderr=subprocess.STDOUT, start_new_session=True)
        desktop.processes.append((engine, browser))
    return run_road(desktop, start, browser_road(desktop, engine))


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in ("chromium", "firefox"):
        sys.exit(__doc__)
    if not shutil.which("chromium" if sys.argv[1] == "chromium" else "firefox-esr"):
        sys.exit("no %s on this machine" % sys.argv[1])
    return within(RUN_LIMIT, run, sys.argv[1], os.path.abspath(sys.argv[2]))


if __name__ == "__main__":
    sys.exit(main())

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

import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "atspi"))
from desktop import WAIT, Desktop  # noqa: E402
from orcaread import Step, button, cells_braille, cells_line, run_road, within  # noqa: E402

RUN_LIMIT = 420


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


def run(binary, qt_version):
    announces = tuple(int(part) for part in qt_version.split(".")[:2]) >= (6, 8)
    desktop = Desktop(binary)

    def start():
        # The program's working folder is the home folder, where Save starts.
        os.chdir(desktop.home)
        desktop.start_program()
    return run_road(desktop, start, desktop_road(desktop, announces))


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    return within(RUN_LIMIT, run, os.path.abspath(sys.argv[1]), sys.argv[2])


if __name__ == "__main__":
    sys.exit(main())

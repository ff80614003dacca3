#!/usr/bin/python3
"""Vandrel through the desktop's accessibility bus, as a screen reader uses it.

Starts a private X server (or, given --wayland, a headless Weston compositor),
a private D-Bus session bus and the accessibility bus on it, then the vandrel
binary given as the last argument. Every step goes through AT-SPI (pyatspi):
objects are found by role and name, buttons and menu items are pressed by
their actions, text is typed through the editable-text interface and read
through the text interface. No mouse, no keys, no screen. Roles are compared
by their value, as screen readers do: the names libatspi gives them change
between its versions. Prints one line per check, one SKIP line for each check
the display cannot support, and a closing "N passed, N failed" line; exits
non-zero on any failure. Every wait has a time limit, and every process the
test starts ends with it.
"""

import os
import signal
import subprocess
import sys
import time

from desktop import WAIT, Desktop

# The whole run, set-up included. CTest's own limit lies above it.
RUN_LIMIT = 240


class RunOutOfTime(Exception):
    pass


def on_alarm(signum, frame):
    raise RunOutOfTime("the run took longer than %d s" % RUN_LIMIT)


def on_terminate(signum, frame):
    raise SystemExit("ended by signal %d" % signum)


# ------------------------------------------------------------ the reader side

class Reader:
    """What a screen reader does: it walks the tree, reads roles, names,
    states and text, runs actions, and listens for events."""

    def __init__(self, desktop):
        self.desktop = desktop
        # pyatspi finds the accessibility bus through these.
        for name in ("DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS",
                     "AT_SPI_BUS_ADDRESS"):
            if name in desktop.env:
                os.environ[name] = desktop.env[name]
        import gi
        gi.require_version("Atspi", "2.0")
        from gi.repository import Atspi, Gio, GLib
        import pyatspi
        self.Atspi = Atspi
        self.Gio = Gio
        self.GLib = GLib
        self.pyatspi = pyatspi
        self.desktop = desktop
        # A slow (sanitizer) build answers late; an answer still never takes
        # longer than this.
        Atspi.set_timeout(int(WAIT * 1000), int(WAIT * 1000))
        self.events = []
        pyatspi.Registry.registerEventListener(
            self._heard, "object:state-changed:checked", "object:text-changed:insert",
            "object:text-changed:delete", "object:state-changed:focused")
        self.app = None
        self.bus = None

    def _heard(self, event):
        try:
            name = event.source.name
        except Exception:
            name = None
        data = event.any_data if isinstance(event.any_data, str) else None
        self.events.append((event.type, name, event.detail1, data))

    def pump(self, seconds=0.0):
        context = self.GLib.MainContext.default()
        end = time.monotonic() + seconds
        while True:
            while context.iteration(False):
                pass
            if time.monotonic() >= end:
                return
            time.sleep(0.02)

    def wait_for(self, condition, seconds=WAIT):
        """Pumps events until condition() is true; its last value."""
        end = time.monotonic() + seconds
        while True:
            self.pump()
            try:
                value = condition()
            except Exception:
                value = None
            if value or time.monotonic() >= end:
                return value
            time.sleep(0.05)

    @property
    def program_pid(self):
        return self.desktop.app.pid

    def find_program(self):
        def program():
            desktop = self.pyatspi.Registry.getDesktop(0)
            for i in range(desktop.childCount):
                app = desktop.getChildAtIndex(i)
                # The program started here, whatever name it gives itself.
                # A platform theme from another toolkit may register an empty
                # application of its own under the same process id first.
                if (app is not None and app.get_process_id() == self.program_pid
                        and safe(lambda: app.get_toolkit_name()) == "Qt"):
                    return app
            return None
        self.app = self.wait_for(program, WAIT * 2)
        if self.app is not None:
            # Read every property fresh from the program: states change under
            # actions, and a cached state would hide a missing event.
            self.app.set_cache_mask(self.Atspi.Cache.NONE)
        return self.app

    # -- the tree

    def descendants(self, root, depth=12):
        found = []
        todo = [(root, 0)]
        while todo:
            node, level = todo.pop()
            if node is None:
                continue
            found.append(node)
            if level >= depth:
                continue
            try:
                count = node.childCount
            except Exception:
                continue
            for i in reversed(range(count)):
                try:
                    todo.append((node.getChildAtIndex(i), level + 1))
                except Exception:
                    pass
        return found

    def role(self, name):
        """pyatspi's value for a role, by its constant's name ("push button"
        is ROLE_PUSH_BUTTON)."""
        return getattr(self.pyatspi, "ROLE_" + name.upper().replace(" ", "_"))

    def is_role(self, node, *names):
        role = safe(lambda: node.getRole())
        return role is not None and any(role == self.role(name) for name in names)

    def find(self, root, role=None, name=None, showing=None):
        for node in self.descendants(root):
            try:
                if role is not None and not self.is_role(node, role):
                    continue
                if name is not None and node.name != name:
                    continue
                if showing is not None and self.has(node, "showing") != showing:
                    continue
            except Exception:
                continue
            return node
        return None

    def find_all(self, root, role):
        return [node for node in self.descendants(root) if self.is_role(node, role)]

    def window(self, name):
        """The shown top-level window of that name."""
        def shown():
            for i in range(self.app.childCount):
                window = self.app.getChildAtIndex(i)
                if window is not None and window.name == name and self.has(window, "showing"):
                    return window
            return None
        return self.wait_for(shown)

    def windows(self):
        result = []
        for i in range(self.app.childCount):
            window = self.app.getChildAtIndex(i)
            if window is not None:
                result.append(window)
        return result

    def has(self, node, state):
        states = node.getState()
        return states.contains(getattr(self.pyatspi, "STATE_" + state.upper()))

    def action_names(self, node):
        try:
            action = node.queryAction()
        except NotImplementedError:
            return []
        return [action.getName(i) for i in range(action.nActions)]

    def act(self, node, name):
        """Runs node's action of that name (compared without case)."""
        action = node.queryAction()
        for i in range(action.nActions):
            if action.getName(i).lower() == name.lower():
                return action.doAction(i)
        raise LookupError("%s has no action %r, only %r"
                          % (describe(node), name, self.action_names(node)))

    def act_without_waiting(self, node, name):
        """Runs node's action and goes on at once. For an action that opens a
        modal box: the program answers the call only once the box is gone."""
        action = node.queryAction()
        index = next((i for i in range(action.nActions)
                      if action.getName(i).lower() == name.lower()), None)
        if index is None:
            raise LookupError("%s has no action %r" % (describe(node), name))
        if self.bus is None:
            self.bus = self.Gio.DBusConnection.new_for_address_sync(
                self.desktop.env["AT_SPI_BUS_ADDRESS"],
                self.Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
                | self.Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)
        self.bus.call(node.app.bus_name, node.path, "org.a11y.atspi.Action", "DoAction",
                      self.GLib.Variant("(i)", (index,)), None, self.Gio.DBusCallFlags.NONE,
                      int(WAIT * 1000), None, None, None)

    def select_item(self, view, index):
        """Selects entry index of a list as a reader can: through the
        selection interface, else the table's row selection, else the
        entry's own toggle action. The route taken."""
        selection = safe(lambda: view.querySelection())
        if selection is not None:
            selection.selectChild(index)
            return "selection interface"
        table = safe(lambda: view.queryTable())
        if table is not None:
            table.addRowSelection(index)
            return "table row selection"
        self.act(view.getChildAtIndex(index), "Toggle")
        return "toggle action"

    def text(self, node):
        text = node.queryText()
        return text.getText(0, -1)

    def menu_item(self, menu, item):
        editor = self.window("Vandrel")
        bar = self.find(editor, role="menu bar")
        title = self.find(bar, name=menu)
        return self.find(title, role="menu item", name=item)


def safe(function, default=None):
    try:
        return function()
    except Exception:
        return default


def describe(node):
    return "%s %r" % (safe(lambda: node.getRoleName(), "?"), safe(lambda: node.name, "?"))


# ------------------------------------------------------------------ checks

class Checks:
    def __init__(self):
        self.passed = 0
        self.failed = 0
        self.skipped = 0

    def skip(self, name, reason):
        self.skipped += 1
        print("SKIP  %s: %s" % (name, reason), flush=True)

    def check(self, name, ok, detail=""):
        if ok:
            self.passed += 1
            print("PASS  " + name, flush=True)
        else:
            self.failed += 1
            print("FAIL  " + name + (": " + detail if detail else ""), flush=True)
        return bool(ok)

    def equal(self, name, actual, expected):
        return self.check(name, actual == expected,
                          "got %r, expected %r" % (actual, expected))


def sprite_text(cells):
    """The eight .db lines of a sprite, as the Binary Box shows them."""
    lines = []
    for row in range(1, 9):
        digits = "".join("1" if (row, column) in cells else "0" for column in range(1, 9))
        lines.append(".db %" + digits)
    return "\n".join(lines)


# Why the keyboard-focus checks cannot run, or "" where they can: a headless
# compositor has no seat, so no window of it ever holds the keyboard focus.
NO_SEAT = ""

# A small sprite: a frame's corners, the diagonal, and one odd cell.
SPRITE = {(1, 1), (1, 8), (8, 1), (8, 8), (2, 2), (3, 3), (4, 4), (5, 5), (6, 6),
          (7, 7), (3, 6)}


class Session:
    def __init__(self, reader, checks):
        self.r = reader
        self.c = checks

    # -- the editor

    def editor(self):
        return self.r.window("Vandrel")

    def box(self, window=None, name="Binary Box"):
        return self.r.find(window or self.editor(), name=name)

    def grid(self):
        return self.r.find(self.editor(), role="table")

    def cells(self):
        """Cell objects by (row, column), as a reader finds them under the grid."""
        grid = self.grid()
        found = {}
        if grid is None:
            return found
        for node in self.r.descendants(grid, depth=2):
            name = safe(lambda: node.name, "")
            if name.startswith("Row ") and self.r.is_role(node, "check box"):
                try:
                    row_part, column_part = name[4:].split(", column ")
                    found[(int(row_part), int(column_part))] = node
                except ValueError:
                    pass
        return found

    def checked_cells(self, cells):
        return {place for place, node in cells.items() if self.r.has(node, "checked")}

    def button(self, name, window=None):
        return self.r.find(window or self.editor(), role="push button", name=name)

    def press(self, name, window=None):
        button = self.button(name, window)
        if button is None:
            raise LookupError("no button %r" % name)
        self.r.act(button, "Press")

    def menu(self, menu, item, modal=False):
        node = self.r.menu_item(menu, item)
        if node is None:
            raise LookupError("no menu item %s > %s" % (menu, item))
        if modal:
            self.r.act_without_waiting(node, "Press")
        else:
            self.r.act(node, "Press")

    def wait_for_text(self, node, expected):
        return self.r.wait_for(lambda: self.r.text(node) == expected)

    def heard(self, kind, name=None, detail=None, since=0):
        return [e for e in self.r.events[since:]
                if e[0].startswith(kind) and (name is None or e[1] == name)
                and (detail is None or e[2] == detail)]

    # -- the checks, in the order a user meets them

    def start(self):
        editor = self.editor()
        self.c.check("the editor is a window named by its caption", editor is not None
                     and self.r.is_role(editor, "frame", "window"),
                     describe(editor) if editor else "no window named Vandrel")

    def binary_box(self):
        box = self.box()
        if not self.c.check("Binary Box is found by its name", box is not None):
            return
        self.c.check("Binary Box is a text object", self.r.is_role(box, "text"), describe(box))
        text = safe(lambda: self.r.text(box))
        self.c.equal("Binary Box reads its whole text through the text interface",
                     text, "    Binary Box\n")
        self.c.check("Binary Box cannot be typed into", not self.r.has(box, "editable")
                     and safe(lambda: box.queryEditableText()) is None,
                     "it is editable")
        self.c.check("Binary Box takes no focus", not self.r.has(box, "focusable"))

    def windows_and_lists(self):
        expected = [
            ("File", "Save", "Save", "Cancel"),
            ("File", "Open", "Load", "Cancel"),
            ("File", "Export Ion demo (*.asm)", "Export A Working ION Demo", None),
            ("About", "The Author", "About the Author", None),
            ("About", "The Program", "About the Program", None),
        ]
        for menu, item, caption, cancel in expected:
            self.menu(menu, item)
            window = self.r.window(caption)
            if not self.c.check("%s opens a window named %r" % (item, caption),
                                window is not None):
                continue
            self.c.check("%r is a dialog or window, not a filler" % caption,
                         self.r.is_role(window, "dialog", "frame", "window"),
                         describe(window))
            if caption in ("Save", "Load", "Export A Working ION Demo"):
                self.lists_of(window, caption)
            if caption == "Export A Working ION Demo":
                box = self.box(window, "Sprite to export")
                self.c.check("the export copy of the Binary Box reads as text",
                             box is not None and safe(lambda: self.r.text(box))
                             == safe(lambda: self.r.text(self.box())),
                             "got %r" % (safe(lambda: self.r.text(box)),))
            if cancel:
                self.press(cancel, window)
                self.r.wait_for(lambda: not self.r.has(window, "showing"))
        # The export and about windows stay beside the editor; they are left
        # open, which changes nothing below.

    def lists_of(self, window, caption):
        drive = self.r.find(window, role="combo box", name="Drive")
        self.c.check("%s: the drive list is a combo box named Drive" % caption,
                     drive is not None,
                     "combo boxes: %r" % [describe(n) for n in self.r.find_all(window, "combo box")])
        folder = self.r.find(window, role="list", name="Folder")
        self.c.check("%s: the folder list is a list named Folder" % caption, folder is not None,
                     "lists: %r" % [describe(n) for n in self.r.find_all(window, "list")])
        for combo in self.r.find_all(window, "combo box"):
            items = [safe(lambda: child.name) for child in self.r.descendants(combo, 3)
                     if self.r.is_role(child, "list item", "menu item")]
            self.c.check("%s: combo box %r is not named by a choice of its own"
                         % (caption, combo.name), combo.name and combo.name not in items,
                         "its choices: %r" % items)
        if caption != "Load":
            return
        files = self.r.find(window, role="list", name="Files")
        self.c.check("Load: the file list is a list named Files", files is not None)
        kind = self.r.find(window, role="combo box", name="File type")
        if self.c.check("Load: the file-type box is a combo box named File type",
                        kind is not None):
            typed = self.r.find(kind, role="text")
            self.c.check("Load: the file-type box's text part is named File type",
                         typed is not None and typed.name == "File type",
                         describe(typed) if typed else "no text part")

    def grid_contract(self):
        grid = self.grid()
        if not self.c.check("the grid is a table", grid is not None,
                            "no table in the editor"):
            return False
        table = safe(lambda: grid.queryTable())
        self.c.check("the grid has 8 rows and 8 columns", table is not None
                     and (table.nRows, table.nColumns) == (8, 8),
                     "no table interface" if table is None
                     else "%d x %d" % (table.nRows, table.nColumns))
        if table is not None:
            wrong = [(r, c) for r in range(1, 9) for c in range(1, 9)
                     if safe(lambda: table.getAccessibleAt(r - 1, c - 1).name)
                     != "Row %d, column %d" % (r, c)]
            self.c.check("each table cell is the cell of its row and column", not wrong,
                         "wrong at %r" % wrong[:5])
        cells = self.cells()
        self.c.equal("64 check boxes named by row and column", len(cells), 64)
        if len(cells) != 64:
            return False
        self.c.equal("no cell is checked at start", self.checked_cells(cells), set())
        self.c.check("no cell takes the keyboard focus",
                     not any(self.r.has(n, "focusable") for n in cells.values()))
        self.c.check("each cell can be toggled",
                     all("toggle" in [a.lower() for a in self.r.action_names(n)]
                         for n in cells.values()),
                     "actions of row 1, column 1: %r" % self.r.action_names(cells[(1, 1)]))
        return True

    def draw_and_render(self, cells_ok):
        """Draws SPRITE by toggling cells, renders it and reads it back."""
        self.menu("File", "New")
        box = self.box()
        self.c.check("New puts the placeholder text in the Binary Box",
                     self.wait_for_text(box, "    Binary Box"),
                     "got %r" % safe(lambda: self.r.text(box)))
        if cells_ok:
            cells = self.cells()
            since = len(self.r.events)
            for place in sorted(SPRITE):
                self.r.act(cells[place], "Toggle")
            self.r.wait_for(lambda: self.checked_cells(cells) == SPRITE)
            self.c.equal("toggled cells read as checked", self.checked_cells(cells), SPRITE)
            heard = self.r.wait_for(lambda: len(self.heard("object:state-changed:checked",
                                                           detail=1, since=since))
                                    >= len(SPRITE))
            names = {e[1] for e in self.heard("object:state-changed:checked", detail=1,
                                              since=since)}
            self.c.check("each toggle is announced as a checked change", heard and names
                         == {"Row %d, column %d" % p for p in SPRITE},
                         "heard %r" % sorted(names))
            # Toggling twice gives the cell back, and says so.
            since = len(self.r.events)
            self.r.act(cells[(4, 5)], "Toggle")
            self.r.act(cells[(4, 5)], "Toggle")
            self.r.wait_for(lambda: self.heard("object:state-changed:checked",
                                               "Row 4, column 5", 0, since))
            self.c.check("a toggle back is announced as unchecked",
                         self.heard("object:state-changed:checked", "Row 4, column 5", 0,
                                    since) and not self.r.has(cells[(4, 5)], "checked"))
        else:
            self.c.check("the sprite is drawn by toggling cells", False,
                         "no cells to toggle; the empty grid is rendered instead")
        since = len(self.r.events)
        self.press("Update Binary Box")
        expected = sprite_text(SPRITE if cells_ok else set())
        self.c.check("Update Binary Box renders the drawn sprite into the Binary Box",
                     self.wait_for_text(box, expected),
                     "read %r" % safe(lambda: self.r.text(box)))
        self.c.check("the new Binary Box text is announced",
                     self.r.wait_for(lambda: any(e[3] == expected for e in self.heard(
                         "object:text-changed:insert", "Binary Box", since=since))),
                     "heard %r" % self.heard("object:text-changed", since=since))
        lines = safe(lambda: self.r.text(box).split("\n"), [])
        self.c.check("the Binary Box reads as eight .db lines",
                     len(lines) == 8 and all(l.startswith(".db %") and len(l) == 13
                                             for l in lines), repr(lines))
        return safe(lambda: self.r.text(box))

    def save(self, shown_text, path):
        save_button = self.button("Save Binary Box as...")
        focused = self.move_focus(save_button, "Save Binary Box as...")
        self.press("Save Binary Box as...")
        dialog = self.r.window("Save")
        if not self.c.check("Save Binary Box as... opens Save", dialog is not None):
            return
        field = self.r.find(dialog, role="text", name="Path")
        if not self.c.check("Save: the path field is found by its name", field is not None):
            return
        field.queryEditableText().setTextContents(path)
        self.c.equal("Save: the path is typed through the accessibility interface",
                     self.r.wait_for(lambda: self.r.text(field) == path) and path,
                     path)
        self.press("Ok", dialog)
        written = self.r.wait_for(lambda: os.path.exists(path) and os.path.getsize(path) > 0)
        content = open(path, "rb").read() if written else b""
        expected = (shown_text or "").replace("\n", "\r\n").encode("latin-1") + b"\r\n"
        self.c.equal("Ok writes the Binary Box text to the file", content, expected)
        self.c.check("Save goes away after Ok",
                     self.r.wait_for(lambda: not self.r.has(dialog, "showing")))
        self.focus_check("focus returns to Save Binary Box as... after Save", save_button,
                         focused, 5)

    def move_focus(self, node, name):
        """Gives node the keyboard focus as a reader does; whether it took it."""
        if not NO_SEAT:
            safe(lambda: node.queryComponent().grabFocus())
        return self.focus_check("a reader moves the focus to " + name, node)

    def focus_check(self, name, node, earlier=True, seconds=WAIT):
        if NO_SEAT:
            self.c.skip(name, NO_SEAT)
            return False
        return self.c.check(name, earlier and self.r.wait_for(
            lambda: self.r.has(node, "focused"), seconds),
            "focus is on %s" % self.focused_name())

    def focused_name(self):
        for node in self.r.descendants(self.editor()):
            if safe(lambda: self.r.has(node, "focused")):
                return describe(node)
        return "nothing in the editor"

    def load(self, path, cells_ok, saved_text):
        self.menu("File", "New")
        box = self.box()
        self.wait_for_text(box, "    Binary Box")
        cells = self.cells() if cells_ok else {}
        since = len(self.r.events)
        load_button = self.button("Load 83B File")
        focused = self.move_focus(load_button, "Load 83B File")
        self.press("Load 83B File")
        dialog = self.r.window("Load")
        if not self.c.check("Load 83B File opens Load", dialog is not None):
            return
        files = self.r.find(dialog, role="list", name="Files")
        field = self.r.find(dialog, role="text", name="Path")
        name = os.path.basename(path)
        index = None
        if files is not None:
            entries = self.r.wait_for(lambda: [safe(lambda: files.getChildAtIndex(i).name)
                                               for i in range(files.childCount)])
            index = entries.index(name) if entries and name in entries else None
        if self.c.check("Load: the saved file is listed in Files", index is not None):
            route = self.r.select_item(files, index)
            entry = files.getChildAtIndex(index)
            self.c.check("Load: the file reads as selected (%s)" % route,
                         self.r.wait_for(lambda: self.r.has(entry, "selected"), 5))
            self.c.check("Load: selecting the file through the accessibility interface "
                         "(%s) puts its path in Path" % route,
                         self.r.wait_for(lambda: self.r.text(field) == path, 5),
                         "Path reads %r" % safe(lambda: self.r.text(field)))
        if safe(lambda: self.r.text(field)) != path:
            # The rest of the load still runs, with the path typed instead.
            field.queryEditableText().setTextContents(path)
            self.r.wait_for(lambda: self.r.text(field) == path)
        self.press("Ok", dialog)
        self.c.check("Ok loads the file into the Binary Box",
                     self.wait_for_text(box, saved_text),
                     "read %r" % safe(lambda: self.r.text(box)))
        if cells_ok:
            self.c.check("the loaded cells read as checked",
                         self.r.wait_for(lambda: self.checked_cells(cells) == SPRITE),
                         "checked %r" % sorted(self.checked_cells(cells)))
            names = {e[1] for e in self.heard("object:state-changed:checked", detail=1,
                                              since=since)}
            self.c.check("each loaded cell is announced as checked",
                         names == {"Row %d, column %d" % p for p in SPRITE},
                         "heard %r" % sorted(names))
        else:
            self.c.check("the loaded cells read as checked", False, "no cells")
        self.focus_check("focus returns to Load 83B File after Load", load_button, focused, 5)

    def fill_and_new(self, cells_ok):
        if not cells_ok:
            self.c.check("Fill and New announce the cells they change", False, "no cells")
            return
        cells = self.cells()
        before = self.checked_cells(cells)
        since = len(self.r.events)
        self.menu("Edit", "Fill Draw Box")
        everything = set(cells)
        self.c.check("Fill Draw Box checks every cell",
                     self.r.wait_for(lambda: self.checked_cells(cells) == everything))
        self.r.wait_for(lambda: len(self.heard("object:state-changed:checked", detail=1,
                                               since=since)) >= len(everything - before))
        names = {e[1] for e in self.heard("object:state-changed:checked", detail=1, since=since)}
        self.c.check("Fill announces each cell it sets",
                     names == {"Row %d, column %d" % p for p in everything - before},
                     "%d of %d heard" % (len(names), len(everything - before)))
        since = len(self.r.events)
        self.menu("File", "New")
        self.c.check("New clears every cell",
                     self.r.wait_for(lambda: not self.checked_cells(cells)))
        self.r.wait_for(lambda: len(self.heard("object:state-changed:checked", detail=0,
                                               since=since)) >= 64)
        names = {e[1] for e in self.heard("object:state-changed:checked", detail=0, since=since)}
        self.c.equal("New announces each cell it clears", len(names), 64)

    def quit(self, program):
        self.menu("File", "Quit", modal=True)
        alert = self.r.wait_for(lambda: next(
            (w for w in self.r.windows() if self.r.is_role(w, "alert")
             and self.r.has(w, "showing")), None))
        if not self.c.check("Quit asks in an alert", alert is not None,
                            "windows: %r" % [describe(w) for w in self.r.windows()]):
            return
        self.c.check("the alert reads its question", self.r.find(
            alert, name="Are you sure you want to quit?") is not None)
        self.press("No", alert)
        self.c.check("No keeps the program running",
                     self.r.wait_for(lambda: not self.r.has(alert, "showing"))
                     and program.poll() is None)
        self.menu("File", "Quit", modal=True)
        alert = self.r.wait_for(lambda: next(
            (w for w in self.r.windows() if self.r.is_role(w, "alert")
             and self.r.has(w, "showing")), None))
        if alert is not None:
            self.press("Yes", alert)
        try:
            code = program.wait(timeout=WAIT)
        except subprocess.TimeoutExpired:
            code = None
        self.c.equal("Yes ends the program cleanly", code, 0)


def run(binary, wayland):
    checks = Checks()
    desktop = Desktop(binary, wayland)
    try:
        desktop.start_display()
        desktop.start_session_bus()
        desktop.start_accessibility_bus()
        reader = Reader(desktop)
        desktop.start_program()
        if not checks.check("the program appears on the accessibility bus",
                            reader.find_program() is not None,
                            desktop.log_tail("vandrel")):
            return checks
        session = Session(reader, checks)
        steps = [
            ("start", lambda: session.start()),
            ("Binary Box", lambda: session.binary_box()),
            ("grid", lambda: session.grid_contract()),
        ]
        results = {}
        for name, step in steps:
            results[name] = step_safely(checks, name, step)
        cells_ok = bool(results.get("grid"))
        rendered = step_safely(checks, "draw", lambda: session.draw_and_render(cells_ok))
        path = os.path.join(desktop.home, "sprite.83B")
        step_safely(checks, "save", lambda: session.save(rendered, path))
        step_safely(checks, "load", lambda: session.load(path, cells_ok, rendered))
        step_safely(checks, "fill and new", lambda: session.fill_and_new(cells_ok))
        step_safely(checks, "windows", lambda: session.windows_and_lists())
        step_safely(checks, "quit", lambda: session.quit(desktop.app))
        if checks.failed:
            print("--- the program's output ---\n" + desktop.log_tail("vandrel"), flush=True)
    except RunOutOfTime as error:
        checks.check("the run ends in time", False, str(error))
    except Exception as error:
        checks.check("the test environment starts", False, "%s: %s"
                     % (type(error).__name__, error))
    finally:
        signal.alarm(0)
        desktop.stop()
    return checks


def step_safely(checks, name, step):
    """Runs one group of checks; an error in it fails it and the run goes on."""
    try:
        return step()
    except RunOutOfTime:
        raise
    except Exception as error:
        checks.check("%s runs to its end" % name, False, "%s: %s" % (type(error).__name__, error))
        return None


def main():
    global NO_SEAT
    arguments = sys.argv[1:]
    wayland = arguments[:1] == ["--wayland"]
    if wayland:
        arguments = arguments[1:]
        NO_SEAT = "a headless compositor has no seat, so no window takes the keyboard focus"
    if len(arguments) != 1:
        print("usage: screenreader.py [--wayland] /path/to/vandrel", file=sys.stderr)
        return 2
    signal.signal(signal.SIGALRM, on_alarm)
    for number in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(number, on_terminate)
    signal.alarm(RUN_LIMIT)
    checks = run(os.path.abspath(arguments[0]), wayland)
    print("%d passed, %d failed%s" % (checks.passed, checks.failed,
                                      ", %d skipped" % checks.skipped if checks.skipped else ""),
          flush=True)
    return 1 if checks.failed or not checks.passed else 0


if __name__ == "__main__":
    sys.exit(main())

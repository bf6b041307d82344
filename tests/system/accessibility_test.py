"""The real window as a screen reader meets it: its AT-SPI tree, read over the accessibility bus.

Run on the private X server and D-Bus session of the X runner, so neither the test nor the program
touches the user's display or session:
    tests/system/xrun.sh --a11y -- python3 tests/system/accessibility_test.py build/app/korvalin
"""

import os
import subprocess
import sys
import time
import unittest
import warnings

import pyatspi
from gi.repository import GLib

# Seconds any one condition may take; only a broken run waits that long.
DEADLINE = 60

RESISTORS = ["Rd1", "Rd2", "Rd3", "Rs1", "Rs2", "Rs3", "R4", "R5", "Rges"]

# What the window says when Enter calculates the fields it starts with, Rd1 40, Rd2 60, Rd3 20.
START_RESULTS = "Rs1 20.0000000000, Rs2 10.0000000000, Rs3 6.6666666667"

# The AT-SPI events a screen reader acts on when a window says something without moving the
# focus: Orca speaks a notification that starts to show.
SPOKEN_EVENTS = ["object:state-changed:showing", "object:property-change:accessible-name"]


def wait_for(condition, what):
    """Returns the first true value of condition(), polling until the deadline."""
    end = time.monotonic() + DEADLINE
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > end:
            raise AssertionError(f"timed out waiting for {what}")
        time.sleep(0.05)


def run_deadlined(*command):
    """Runs an outside program under its own deadline; its standard output, stripped."""
    return subprocess.run(command, check=True, timeout=DEADLINE, capture_output=True, text=True).stdout.strip()


def descendants(node):
    """node and everything below it, read afresh from the program."""
    node.clearCache()
    yield node
    for child in node:
        if child is not None:
            yield from descendants(child)


def states(node):
    node.clearCache()
    return set(node.getState().getStates())


class WindowAccessibilityTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        # pyatspi 2.46 itself calls functions its own library marks as deprecated.
        warnings.filterwarnings("ignore", category=DeprecationWarning, module="pyatspi")
        cls.binary = sys.argv[1]
        cls.processes = []
        # Runs also when the set-up fails, unlike tearDownClass.
        cls.addClassCleanup(cls.stop_processes)
        if not os.environ.get("KORVALIN_XRUN_MARK") or not os.environ.get("DBUS_SESSION_BUS_ADDRESS"):
            raise AssertionError(
                "not on a private display and session: run this under tests/system/xrun.sh --a11y"
            )
        environment = dict(
            os.environ,
            QT_QPA_PLATFORM="xcb",
            QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
            LANG="C.UTF-8",
        )
        environment.pop("LC_ALL", None)
        # Listening from before the program starts: Qt's bridge sends the events it knows someone
        # listens for, and so there is no moment in which it could not know of this listener.
        cls.heard = []
        pyatspi.Registry.registerEventListener(cls.hear, *SPOKEN_EVENTS)
        cls.addClassCleanup(pyatspi.Registry.deregisterEventListener, cls.hear, *SPOKEN_EVENTS)
        cls.program = subprocess.Popen([cls.binary], env=environment)
        cls.processes.append(cls.program)
        cls.window = wait_for(cls.find_window, "the window in the AT-SPI tree")

    @classmethod
    def stop_processes(cls):
        for process in reversed(cls.processes):
            process.terminate()
            try:
                process.wait(timeout=DEADLINE)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()

    @classmethod
    def hear(cls, event):
        """Writes down an event of the program's as a screen reader gets it: type, detail, the
        source's role and its name at that moment."""
        try:
            if event.host_application.get_process_id() != cls.program.pid:
                return
            cls.heard.append((event.type, event.detail1, event.source.getRole(), event.source.name))
        except Exception as error:  # an object gone by now is no event of ours to test
            cls.heard.append(("unreadable", 0, None, repr(error)))

    @staticmethod
    def dispatch_events():
        """Hands the events that arrived so far to the listener (pyatspi runs no loop of its own)."""
        context = GLib.MainContext.default()
        while context.pending():
            context.iteration(False)

    def announcements(self):
        self.dispatch_events()
        return [
            name
            for kind, detail, role, name in self.heard
            if kind == "object:state-changed:showing" and detail == 1 and role == pyatspi.ROLE_NOTIFICATION
        ]

    @classmethod
    def find_window(cls):
        """The program's top-level object, once it has registered with the accessibility bus."""
        if cls.program.poll() is not None:
            raise AssertionError(f"the program ended with exit code {cls.program.returncode}")
        desktop = pyatspi.Registry.getDesktop(0)
        for application in desktop:
            if application is None or application.get_process_id() != cls.program.pid:
                continue
            for window in application:
                if window is not None:
                    return window
        return None

    def find(self, role, name):
        matches = [
            node for node in descendants(self.window) if node.getRole() == role and node.name == name
        ]
        self.assertEqual(len(matches), 1, f"{pyatspi.Role(role)} named {name!r}")
        return matches[0]

    def field(self, name):
        return self.find(pyatspi.ROLE_TEXT, name)

    def test_window_is_a_frame_named_by_its_title(self):
        self.assertEqual(self.window.getRole(), pyatspi.ROLE_FRAME)
        self.assertEqual(self.window.name, "KorvalinUmwandlung")

    def test_picture_is_an_image_that_says_what_it_shows(self):
        images = [node for node in descendants(self.window) if node.getRole() == pyatspi.ROLE_IMAGE]
        self.assertEqual(len(images), 1)
        picture = images[0]
        self.assertTrue(picture.name, "the picture has no name")
        for word in ["Dreieck", "Stern", "Rd1", "Rs1", "R4", "R5"]:
            self.assertIn(word, picture.name + " " + picture.description)

    def test_direction_selector_is_named_and_holds_both_directions(self):
        selector = self.find(pyatspi.ROLE_PANEL, "Richtung")
        items = [child for child in selector if child.getRole() == pyatspi.ROLE_RADIO_BUTTON]
        self.assertEqual([item.name for item in items], ["Dreieck nach Stern", "Stern nach Dreieck"])
        self.assertIn(pyatspi.STATE_CHECKED, states(items[0]))

    def test_each_field_is_named_by_its_resistor(self):
        names = [node.name for node in descendants(self.window) if node.getRole() == pyatspi.ROLE_TEXT]
        self.assertEqual(sorted(names), sorted(RESISTORS))

    def assert_read_only(self, read_only, editable):
        for name in read_only:
            self.assertIn(pyatspi.STATE_READ_ONLY, states(self.field(name)), name)
        for name in editable:
            field_states = states(self.field(name))
            self.assertNotIn(pyatspi.STATE_READ_ONLY, field_states, name)
            self.assertIn(pyatspi.STATE_EDITABLE, field_states, name)

    def select_direction(self, item_name):
        """Selects a direction the way a screen-reader user does: through the item's action."""
        item = self.find(pyatspi.ROLE_RADIO_BUTTON, item_name)
        actions = item.queryAction()
        names = [actions.getName(index) for index in range(actions.nActions)]
        self.assertIn("Toggle", names)
        actions.doAction(names.index("Toggle"))
        wait_for(lambda: pyatspi.STATE_CHECKED in states(item), f"{item_name} to be selected")

    def test_results_are_announced_without_moving_the_focus(self):
        window = run_deadlined(
            "xdotool", "search", "--sync", "--onlyvisible", "--pid", str(self.program.pid), "--name",
            "^KorvalinUmwandlung$"
        ).splitlines()[0]
        run_deadlined("xdotool", "windowfocus", "--sync", window)
        # The cursor is in Rd1 at start and after a change of direction (which empties the fields).
        wait_for(lambda: pyatspi.STATE_FOCUSED in states(self.field("Rd1")), "the focus in Rd1")
        self.assertEqual(self.announcements(), [], "something was announced before any calculation")
        # Tab selects the next field's whole text, so typing replaces it.
        run_deadlined("xdotool", "key", "--clearmodifiers", "ctrl+a")
        for keys in ["40", "Tab", "60", "Tab", "20", "Return"]:
            if keys.isdigit():
                run_deadlined("xdotool", "type", "--clearmodifiers", "--delay", "20", keys)
            else:
                run_deadlined("xdotool", "key", "--clearmodifiers", keys)
        said = wait_for(self.announcements, "a notification to show after Enter")
        self.assertEqual(said, [START_RESULTS])
        self.assertEqual(self.field("Rs1").queryText().getText(0, -1), "20.0000000000")
        self.assertIn(pyatspi.STATE_FOCUSED, states(self.field("Rd3")), "the announcement moved the focus")

    def test_result_fields_are_read_only_and_follow_the_direction(self):
        self.assert_read_only(read_only=["Rs1", "Rs2", "Rs3", "Rges"], editable=["Rd1", "Rd2", "Rd3", "R4", "R5"])
        self.select_direction("Stern nach Dreieck")
        try:
            wait_for(lambda: pyatspi.STATE_READ_ONLY in states(self.field("Rd1")), "Rd1 to become read-only")
            self.assert_read_only(
                read_only=["Rd1", "Rd2", "Rd3", "Rges"], editable=["Rs1", "Rs2", "Rs3", "R4", "R5"]
            )
        finally:
            self.select_direction("Dreieck nach Stern")
        wait_for(lambda: pyatspi.STATE_READ_ONLY in states(self.field("Rs1")), "Rs1 to become read-only again")
        self.assert_read_only(read_only=["Rs1", "Rs2", "Rs3", "Rges"], editable=["Rd1", "Rd2", "Rd3", "R4", "R5"])


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)

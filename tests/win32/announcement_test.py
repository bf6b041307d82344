#!/usr/bin/env python3
"""korvalin.exe under wine says the results of a calculation to a screen reader: Enter, pressed
with xdotool, raises EVENT_OBJECT_LIVEREGIONCHANGED for a live region whose text is the results,
which window_probe.exe hears through a WinEvent hook, as a screen reader would; the focus stays
where it was, and the live region neither shows nor takes a tab stop.

    announcement_test.py --wine-run scripts/wine-run.sh --prefix build-windows/wine-prefix \
        --exe build-windows/win32/korvalin.exe --probe build-windows/tests/win32/window_probe.exe

DISPLAY must name an X display with a window manager (the caller starts both).
"""

import argparse
import json
import os
import select
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_test import DEADLINE, Program, run_groups, wait_for  # noqa: E402

# What the window says when Enter calculates the fields it starts with, Rd1 40, Rd2 60, Rd3 20.
START_RESULTS = "Rs1 20.0000000000, Rs2 10.0000000000, Rs3 6.6666666667"


class Listener:
    """window_probe.exe listening for live region changes: one line in, one JSON line out."""

    def __init__(self, options):
        self.process = subprocess.Popen([options.wine_run, options.prefix, options.probe], stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, text=True, encoding="utf-8")
        answer = self.ask("listen")
        if answer != {"listening": True}:
            raise RuntimeError(f"window_probe.exe could not listen: {answer}")

    def ask(self, line):
        self.process.stdin.write(line + "\n")
        self.process.stdin.flush()
        ready, _, _ = select.select([self.process.stdout], [], [], DEADLINE)
        if not ready:
            raise TimeoutError(f"window_probe.exe did not answer {line!r} within {DEADLINE:.0f} s")
        answer = self.process.stdout.readline()
        if not answer:
            raise RuntimeError("window_probe.exe ended")
        return json.loads(answer)

    def heard(self):
        return self.ask("heard")["heard"]

    def close(self):
        self.process.stdin.close()
        try:
            self.process.wait(timeout=DEADLINE)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()


def results_are_announced(options, report):
    program = Program(options)
    listener = None
    try:
        listener = Listener(options)
        report.check("nothing is announced before a calculation", listener.heard(), [])
        program.keys("Return")
        said = wait_for("a live region change after Enter", listener.heard)
        report.check("Enter announces the results in a live region that neither shows nor takes the focus",
                     said, [{"text": START_RESULTS, "class": "Static", "id": 300, "visible": True, "size": [0, 0],
                             "tabStop": False, "focus": "Edit1"}])
        # The same results once more are said once more, though the live region's text stays.
        program.keys("Return")
        said = wait_for("a second live region change", lambda: (lambda heard: heard if len(heard) > 1 else None)(
            listener.heard()))
        report.check("Enter again announces the same results again", [entry["text"] for entry in said],
                     [START_RESULTS, START_RESULTS])
        # A failed calculation says nothing: its error box is what a screen reader reads.
        program.keys("ctrl+a")
        program.type("abc")
        program.keys("Return")
        program.error_box()
        report.check("a failed calculation announces nothing", len(listener.heard()), 2)
        program.keys("alt+F4")
        report.check("Alt+F4 ends the program with exit code 0", program.end(), 0)
    finally:
        if listener:
            listener.close()
        program.kill()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--wine-run", required=True)
    parser.add_argument("--prefix", required=True)
    parser.add_argument("--exe", required=True)
    parser.add_argument("--probe", required=True, help="window_probe.exe, which listens for live region changes")
    options = parser.parse_args()
    if "DISPLAY" not in os.environ:
        sys.exit("announcement_test.py: DISPLAY is not set; run it through the X runner")
    return run_groups(options, results_are_announced)


if __name__ == "__main__":
    sys.exit(main())

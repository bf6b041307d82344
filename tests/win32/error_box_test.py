#!/usr/bin/env python3
"""korvalin.exe's error box under wine for field texts of one character repeated, at several
scales: the box shows its message (the quote shortened in its middle) with every line whole inside
its field and no empty lines below them, as the field itself lays the text out (read back through
window_probe.exe, line by line), and a selection of all of it copies the text as shown.

    error_box_test.py --wine-run scripts/wine-run.sh --exe build-windows/win32/korvalin.exe \
        --probe build-windows/tests/win32/window_probe.exe --dpi 96 144 192 --characters W @ \
        [--count 2100] [--screenshots DIRECTORY]

The test makes a wine prefix of its own in a new temporary directory and removes it at the end
(its scale is changed for each run). DISPLAY must name an X display with a window manager (the X
runner's).
"""

import argparse
import faulthandler
import json
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from screens_test import set_scale  # noqa: E402
from window_test import DEADLINE, Program, visible_window, wait_for, xdotool  # noqa: E402

SHOWN_QUOTE_CHARACTERS = 300  # form::kShownQuoteCharacters
MESSAGE_END = "' ist kein gültiger Gleitkommawert."


class Report:
    def __init__(self):
        self.failures = 0

    def check(self, name, passed, details=""):
        if passed:
            print(f"ok - {name}", flush=True)
        else:
            self.failures += 1
            print(f"not ok - {name}" + (f"\n    {details}" if details else ""), flush=True)


def run_with_deadline(arguments, **options):
    return subprocess.run(arguments, capture_output=True, check=False, timeout=DEADLINE, **options)


def box_lines(options):
    """The error box's lines as its field lays them out (window_probe's "box" answer)."""
    result = run_with_deadline([options.wine_run, options.prefix, options.probe], input=b"box\n")
    lines = result.stdout.decode("utf-8", "replace").strip().splitlines()
    return json.loads(lines[-1]) if lines else {"box": False}


def expected_shown(text):
    half = SHOWN_QUOTE_CHARACTERS // 2
    quote = text if len(text) <= SHOWN_QUOTE_CHARACTERS else text[:half] + "\u2026" + text[-half:]
    return "'" + quote + MESSAGE_END


def check_box(report, label, box, text):
    lines = box["lines"]
    client = box["client"]
    report.check(f"{label}: the box shows the message with its quote shortened in the middle",
                 "".join(line["text"] for line in lines) == expected_shown(text),
                 "lines: " + json.dumps([line["text"] for line in lines], ensure_ascii=False))
    report.check(f"{label}: the last line ends the message",
                 bool(lines) and lines[-1]["text"].endswith("Gleitkommawert."),
                 f"last line {lines[-1]['text']!r}" if lines else "no lines")
    outside = [f"line {number} {line['text'][-12:]!r}: {line['left']}..{line['right']} of 0..{client[2]}"
               for number, line in enumerate(lines, 1)
               if line["left"] < 0 or line["right"] > client[2]]
    report.check(f"{label}: every line stands whole across the field", not outside, "; ".join(outside))
    if not box["scrolls"] and lines:
        height = lines[0]["bottom"] - lines[0]["top"]
        below = client[3] - lines[-1]["bottom"]
        report.check(f"{label}: every line shows, with no empty line below them", 0 <= below < height,
                     f"{len(lines)} lines of {height} pixels, field {client[2]}x{client[3]}, "
                     f"{below} pixels below the last line")


def one_scale(options, dpi, report):
    set_scale(options, dpi)
    program = Program(options)
    try:
        for character in options.characters:
            label = f"{dpi} dpi, {options.count} x {character!r}"
            text = character * options.count
            if program.paste(text) != text:
                report.check(f"{label}: the text pasted into Rd1", False)
                continue
            program.keys("Return")
            box = wait_for("the error box", lambda: visible_window("korvalin"))
            wait_for("the error box to be active", lambda: xdotool("getactivewindow") == box)
            shown = wait_for("the box's lines", lambda: (lambda answer: answer if answer.get("box") else None)(
                box_lines(options)))
            print(f"# {label}: box {shown['frame']}, field {shown['client'][2]}x{shown['client'][3]}, "
                  f"{len(shown['lines'])} lines, the last {shown['lines'][-1]['text'] if shown['lines'] else ''!r}",
                  flush=True)
            check_box(report, label, shown, text)
            if options.screenshots:
                name = os.path.join(options.screenshots, f"error-box-{dpi}dpi-{'-'.join(f'{ord(c):04x}' for c in character)}.png")
                try:
                    subprocess.run(["import", "-window", "root", name], check=False, timeout=DEADLINE,
                                   capture_output=True)
                    print(f"# screenshot {name}", flush=True)
                except subprocess.TimeoutExpired:
                    print(f"# no screenshot: import did not end within {DEADLINE:.0f} s", flush=True)
            # Tab into the field selects all it shows; Ctrl+C copies that as it stands, without the
            # box's own line breaks and marks.
            copied = program.copy("Tab", "ctrl+c")
            report.check(f"{label}: the field's whole text selected copies as the box shows it",
                         copied == expected_shown(text), f"copied {copied!r}")
            program.keys("Escape")
            wait_for("the error box to close", lambda: visible_window("korvalin") is None)
            wait_for("the main window to be active again", lambda: xdotool("getactivewindow") == program.window)
            program.keys("ctrl+a")  # Rd1 has the focus again: its text selected for the next paste
        program.keys("alt+F4")
        wait_for("the program to end", lambda: program.process.poll() is not None)
    finally:
        program.kill()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--wine-run", required=True)
    parser.add_argument("--exe", required=True)
    parser.add_argument("--probe", required=True, help="window_probe.exe")
    parser.add_argument("--dpi", type=int, nargs="+", required=True)
    parser.add_argument("--characters", nargs="+", required=True, help="each repeated into one field text")
    parser.add_argument("--count", type=int, default=2100, help="how often the character is repeated")
    parser.add_argument("--screenshots", help="a directory for a screenshot of each box")
    parser.add_argument("--keep-prefix", help="use this prefix and keep it (to look into a failure)")
    options = parser.parse_args()
    if "DISPLAY" not in os.environ:
        sys.exit("error_box_test.py: DISPLAY is not set; run it through the X runner")
    faulthandler.dump_traceback_later(float(os.environ.get("KORVALIN_HANG_REPORT", "840")), exit=True)
    if options.screenshots:
        os.makedirs(options.screenshots, exist_ok=True)
    scratch = None
    if options.keep_prefix:
        options.prefix = options.keep_prefix
    else:
        scratch = tempfile.mkdtemp(prefix="korvalin-error-box-")
        options.prefix = os.path.join(scratch, "prefix")
    report = Report()
    try:
        for dpi in options.dpi:
            try:
                one_scale(options, dpi, report)
            except (TimeoutError, subprocess.TimeoutExpired) as error:
                report.failures += 1
                print(f"not ok - {dpi} dpi: {error}", flush=True)
    finally:
        if scratch:
            subprocess.run(["wineserver", "-k"], env=dict(os.environ, WINEPREFIX=options.prefix), check=False,
                           timeout=DEADLINE, capture_output=True)
            shutil.rmtree(scratch, ignore_errors=True)
    print(f"{report.failures} failed" if report.failures else "all passed")
    return 1 if report.failures else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""korvalin.exe under wine, used as a person uses it: keys typed and clicks made with xdotool,
results read the way a user takes them away, through the clipboard (Ctrl+A, Ctrl+C, then the X
clipboard that wine shares), and the screen for empty result fields. The program has no hook for
tests.

    window_test.py --wine-run scripts/wine-run.sh --prefix build-windows/wine-prefix \
        --exe build-windows/win32/korvalin.exe --calc build/cli/korvalin-calc

DISPLAY must name an X display with a window manager (the caller starts both). Every wait waits
for the condition it names, with a deadline only a broken run reaches.
"""

import argparse
import faulthandler
import json
import os
import subprocess
import sys
import time

DEADLINE = float(os.environ.get("KORVALIN_WINE_DEADLINE", "60"))
# The longest a helper program (xdotool, xclip) may take: one that hangs, e.g. an xclip waiting for
# a clipboard owner that never answers, counts as "not yet" and the wait around it asks again.
HELPER_DEADLINE = 10

# Where the controls stand in the window's client area at 96 dots per inch (wine's default): read
# from the window's layout through form_script (layout_from) before the tests run.
FIELD_NAMES = ("Rd1", "Rd2", "Rd3", "Rs1", "Rs2", "Rs3", "R4", "R5", "Rges")  # Edit1 ... Edit9
FIELDS = {}  # field name -> its centre
FIELD_RECTS = {}  # field name -> left, top, width, height
BERECHNEN = TOTAL_CHECK_BOX = STAR_TO_DELTA_ITEM = DELTA_TO_STAR_ITEM = None


def centre(bounds, dx=None):
    """The middle of left, top, width, height; or the point dx in from the left edge."""
    left, top, width, height = bounds
    return (left + (dx if dx is not None else width // 2), top + height // 2)


def layout_from(form_script):
    """Fills the control positions above from the layout form_script prints."""
    global BERECHNEN, TOTAL_CHECK_BOX, STAR_TO_DELTA_ITEM, DELTA_TO_STAR_ITEM
    answer = subprocess.run([form_script, "."], input="layout\n", capture_output=True, text=True,
                            check=True).stdout.splitlines()
    layout = json.loads(answer[1])  # after the start state
    for index, name in enumerate(FIELD_NAMES):
        FIELD_RECTS[name] = tuple(layout[f"Edit{index + 1}"])
        FIELDS[name] = centre(FIELD_RECTS[name])
    BERECHNEN = centre(layout["BitBtn2"])
    TOTAL_CHECK_BOX = centre(layout["Rges_CheckBox1"], dx=22)  # on its box and caption
    DELTA_TO_STAR_ITEM = centre(layout["item0"], dx=30)
    STAR_TO_DELTA_ITEM = centre(layout["item1"], dx=30)


LIME = (0, 255, 0)


def wait_for(what, condition, deadline=DEADLINE):
    end = time.monotonic() + deadline
    while True:
        result = condition()
        if result:
            return result
        if time.monotonic() > end:
            display = subprocess.run(["xdpyinfo"], capture_output=True, check=False).returncode == 0
            raise TimeoutError(f"waited {deadline:.0f} s for {what}" +
                               ("" if display else " (the X display has gone)"))
        time.sleep(0.05)


def helper(arguments, **options):
    """Runs a helper program to its end or for HELPER_DEADLINE seconds; None when it did not end."""
    try:
        return subprocess.run(arguments, capture_output=True, check=False, timeout=HELPER_DEADLINE, **options)
    except subprocess.TimeoutExpired:
        print(f"# {' '.join(arguments[:3])} did not end within {HELPER_DEADLINE} s", flush=True)
        return None


def xdotool(*arguments):
    result = helper(["xdotool", *arguments], text=True)
    return result.stdout.strip() if result else ""


def visible_window(name):
    found = xdotool("search", "--onlyvisible", "--name", f"^{name}$").split()
    return found[0] if found else None


def probe(options):
    """What the window shows, read from outside by window_probe.exe (one JSON line)."""
    result = subprocess.run([options.wine_run, options.prefix, options.probe], input=b"\n", capture_output=True,
                            check=True, timeout=DEADLINE)
    return json.loads(result.stdout.decode("utf-8").strip().splitlines()[-1])


def clipboard():
    result = helper(["xclip", "-o", "-selection", "clipboard"])
    return result.stdout.decode("utf-8", "replace") if result and result.returncode == 0 else None


def offer(text):
    """Puts text on the X clipboard (xclip stays behind in the background to hand it out)."""
    subprocess.run(["xclip", "-selection", "clipboard", "-i"], input=text.encode(), check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=HELPER_DEADLINE)
    wait_for("the text on the clipboard", lambda: clipboard() == text)


class Program:
    """One run of korvalin.exe, from its first frame to its end."""

    sentinel_count = 0

    def __init__(self, options, decimal_locale="C.UTF-8", wait_for_selection=True):
        environment = dict(os.environ, LC_ALL=decimal_locale)
        # What the program writes goes to this test's log: a pipe nobody reads until the end would
        # stop the program once it is full.
        self.process = subprocess.Popen([options.wine_run, options.prefix, options.exe], env=environment)
        self.window = wait_for("the main window", lambda: visible_window("KorvalinUmwandlung"))
        xdotool("windowactivate", "--sync", self.window)
        wait_for("the main window to be active", lambda: xdotool("getactivewindow") == self.window)
        # The window takes input once the cursor is in Rd1 with its text selected: Ctrl+C copies it.
        # (A caller that reads the window itself waits for that in its own way.)
        self.start_selection = self.copy("ctrl+c") if wait_for_selection else None

    def keys(self, *names):
        xdotool("key", "--clearmodifiers", "--delay", "40", *names)

    def type(self, text):
        xdotool("type", "--clearmodifiers", "--delay", "40", "--", text)  # "--": "-5" is a text

    def click(self, position):
        xdotool("mousemove", "--window", self.window, str(position[0]), str(position[1]), "click", "1")

    def copy(self, *keys):
        """Presses keys (Ctrl+A and Ctrl+C by default) and returns what reached the clipboard."""
        Program.sentinel_count += 1
        sentinel = f"korvalin-test-sentinel-{os.getpid()}-{Program.sentinel_count}"
        offer(sentinel)
        self.keys(*(keys or ("ctrl+a", "ctrl+c")))
        # Wine takes the sentinel into its own clipboard in the background; when that comes after
        # the program's copy, it overwrites the copy. Ctrl+C again (the selection stands) until
        # the program's text arrives.
        end = time.monotonic() + DEADLINE
        while time.monotonic() < end:
            try:
                return wait_for("the copied text", lambda: (lambda text: text if text not in (None, sentinel)
                                                            else None)(clipboard()), deadline=1.5)
            except TimeoutError:
                self.keys("ctrl+c")
        raise TimeoutError(f"waited {DEADLINE:.0f} s for the copied text")

    def paste(self, text):
        """Replaces the focused field's text by text, pasted from the clipboard (xdotool cannot
        type characters beyond the keyboard's reliably under wine); returns the field's text."""
        offer(text)
        # Wine takes the new clipboard over in the background: paste again until it has.
        end = time.monotonic() + DEADLINE
        while True:
            self.keys("ctrl+a", "ctrl+v")
            pasted = self.copy()
            if pasted == text or time.monotonic() > end:
                return pasted
            offer(text)

    def field(self, name):
        """The text of a field, clicked into and copied whole."""
        self.click(FIELDS[name])
        return self.copy()

    def error_box(self):
        """Waits for the error box, copies its message, closes it with Enter; returns the message."""
        box = wait_for("the error box", lambda: visible_window("korvalin"))
        wait_for("the error box to be active", lambda: xdotool("getactivewindow") == box)
        message = self.copy("ctrl+c")
        self.keys("Return")
        wait_for("the error box to close", lambda: visible_window("korvalin") is None)
        wait_for("the main window to be active again", lambda: xdotool("getactivewindow") == self.window)
        return message

    def lime_pixels(self, name):
        """How many pixels of the result field show the lime of a result text."""
        left, top, width, height = FIELD_RECTS[name]
        ppm = subprocess.run(["import", "-window", self.window, "-crop", f"{width}x{height}+{left}+{top}",
                              "ppm:-"], capture_output=True, check=True, timeout=DEADLINE).stdout
        # P6 header: magic, width, height, maximum, each followed by one whitespace byte.
        fields = ppm.split(maxsplit=4)
        pixels = fields[4]
        return sum(1 for index in range(0, len(pixels) - 2, 3) if tuple(pixels[index:index + 3]) == LIME)

    def end(self):
        """Waits for the program to end; returns its exit code."""
        wait_for("the program to end", lambda: self.process.poll() is not None)
        self.process.communicate()
        return self.process.returncode

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.communicate()


class Report:
    def __init__(self):
        self.failures = 0

    def check(self, name, actual, expected):
        if actual == expected:
            print(f"ok - {name}")
        else:
            self.failures += 1
            print(f"not ok - {name}\n    expected: {expected!r}\n    actual:   {actual!r}")


def run_groups(options, *groups):
    """Runs each group of checks into one report, the next also when one times out (which counts as
    a failure); prints the summary and returns the exit code."""
    report = Report()
    for group in groups:
        try:
            group(options, report)
        except (TimeoutError, subprocess.TimeoutExpired, RuntimeError) as error:
            report.failures += 1
            print(f"not ok - {group.__name__}: {error}")
    print(f"{report.failures} failed" if report.failures else "all passed")
    return 1 if report.failures else 0


def keyboard_and_focus(options, report):
    program = Program(options)
    try:
        report.check("at start the cursor is in Rd1, its whole text selected", program.start_selection, "40")
        # Start: the cursor is in Rd1 with "40" selected, so typing replaces it; Tab selects the
        # next field's whole text, so typing replaces 60 and 20 as well.
        program.type("60000")
        program.keys("Tab")
        program.type("60000")
        program.keys("Tab")
        program.type("60000")
        program.keys("Return")
        report.check("Enter calculates; Tab into Rd3 selected 20, typing replaced it", program.copy(), "60000")
        # Tab into a result selects it with the cursor at its first character, where a long
        # result is read from: Shift+Right then leaves out exactly the first digit.
        program.keys("Tab")
        report.check("a 20000 result stands from its first digit (cursor at the start)",
                     program.copy("shift+Right", "ctrl+c"), "0000.0000000000")
        report.check("Rs1 of 60000, 60000, 60000", program.copy(), "20000.0000000000")
        program.keys("shift+Tab", "shift+Tab", "shift+Tab")
        report.check("typing at start replaced the 40 in Rd1 (reached back by Shift+Tab)", program.copy(),
                     "60000")

        # Escape empties the six fields: the next calculation finds Rd1 empty, and the results
        # show no lime.
        program.keys("Escape")
        report.check("Escape empties the result fields",
                     [program.lime_pixels(name) for name in ("Rs1", "Rs2", "Rs3")], [0, 0, 0])
        program.keys("Return")
        report.check("Escape emptied Rd1: Enter reports it", program.error_box(),
                     "'' ist kein gültiger Gleitkommawert.")

        # After the box the cursor is back in Rd1; "Berechnen" by mouse.
        program.type("40")
        program.keys("Tab")
        program.type("60")
        program.keys("Tab")
        program.type("20")
        program.click(BERECHNEN)
        report.check("Berechnen by mouse (Rs3)", program.field("Rs3"), "6.6666666667")
        # A focused button takes Enter itself: Löschen, not Berechnen.
        program.click(FIELDS["Rd3"])
        program.keys("Tab", "Tab", "Tab", "Tab", "Tab", "Tab")  # Rs1, Rs2, Rs3, Schließen, Berechnen, Löschen
        program.keys("Return")
        report.check("Enter on the focused Löschen empties the results",
                     [program.lime_pixels(name) for name in ("Rs1", "Rs2", "Rs3")], [0, 0, 0])
        program.click(FIELDS["Rd1"])
        program.type("40")
        program.click(BERECHNEN)
        report.check("Löschen emptied Rd2: Berechnen reports it", program.error_box(),
                     "'' ist kein gültiger Gleitkommawert.")

        # The other direction by mouse: the six fields empty, the cursor in Rs1, Rd1..Rd3 read-only.
        program.click(STAR_TO_DELTA_ITEM)
        program.type("20")
        program.keys("Tab")
        program.type("10")
        program.keys("Tab")
        program.type("5")
        program.keys("Return")
        report.check("star to delta: Rd1", program.field("Rd1"), "35.0000000000")
        program.type("9")
        report.check("star to delta: Rd1 is read-only", program.copy(), "35.0000000000")
        report.check("star to delta: Rd3", program.field("Rd3"), "17.5000000000")
        # Back by keyboard: Shift+Tab from Rd1 reaches the selected item, Up selects the other;
        # the cursor goes to Rd1, which takes typing again.
        program.click(FIELDS["Rd1"])
        program.keys("shift+Tab", "Up")
        program.type("7")
        report.check("delta to star again: the cursor is in the emptied Rd1", program.copy(), "7")
        program.click(FIELDS["Rs1"])
        program.type("9")
        report.check("delta to star again: Rs1 is read-only and empty", program.lime_pixels("Rs1"), 0)

        # Alt+F4 ends the program with exit code 0.
        program.keys("alt+F4")
        report.check("Alt+F4 ends the program with exit code 0", program.end(), 0)
    finally:
        program.kill()


def total_and_error_boxes(options, report):
    program = Program(options)
    try:
        program.click(FIELDS["Rd1"])
        program.keys("ctrl+a")
        program.type("abc")
        program.keys("Return")
        report.check("the error box for «abc»", program.error_box(), "'abc' ist kein gültiger Gleitkommawert.")
        program.click(FIELDS["Rd1"])
        report.check("«5 Ω» pasted into Rd1 comes back unchanged", program.paste("5 Ω"), "5 Ω")
        program.keys("Return")
        report.check("the error box for «5 Ω»", program.error_box(), "'5 Ω' ist kein gültiger Gleitkommawert.")
        program.click(FIELDS["Rd1"])
        program.keys("ctrl+a")
        program.type("40")
        program.click(TOTAL_CHECK_BOX)
        program.keys("Tab")
        program.type("10")
        program.keys("Tab")
        program.type("20")
        program.keys("Return")
        report.check("the total of 40, 60, 20 with R4 10 and R5 20", program.field("Rges"), "30.7142857143")
        # A paste of 100,000 digits: the box shows the quote shortened in its middle and appears at
        # once (it once laid the whole text out for minutes); its last words stand; Ctrl+C copies
        # the whole message.
        digits = "1234567890" * 10000
        program.click(FIELDS["Rd1"])
        report.check("100,000 digits pasted into Rd1", program.paste(digits) == digits, True)
        program.keys("Return")
        box = wait_for("the error box for 100,000 digits", lambda: visible_window("korvalin"))
        wait_for("the error box to be active", lambda: xdotool("getactivewindow") == box)
        report.check("the box shows the quote shortened to 300 characters, isolated", probe(options)["box"],
                     {"title": "korvalin", "button": "OK",
                      "text": "'\u2068" + digits[:150] + "\u2026" + digits[-150:] + "\u2069' ist kein gültiger Gleitkommawert."})
        report.check("Ctrl+C in the box copies the whole message", program.copy("ctrl+c"),
                     "'" + digits + "' ist kein gültiger Gleitkommawert.")
        program.keys("Return")
        wait_for("the error box to close", lambda: visible_window("korvalin") is None)
        wait_for("the main window to be active again", lambda: xdotool("getactivewindow") == program.window)
        program.click(FIELDS["Rd1"])
        program.keys("ctrl+a")
        program.type("40")
        # "Schließen" by its accelerator ends the program with exit code 0 as well.
        program.keys("alt+c")
        report.check("Alt+C (Schließen) ends the program with exit code 0", program.end(), 0)
    finally:
        program.kill()


# The same networks through the window and through the console tool of this machine, which
# computes with the same core and formats with the same function as the window on Linux: the
# texts must be byte for byte the same, also the messages of failed runs. German regional
# settings, so numbers are typed with a decimal comma.
DIGIT_CASES = [
    # direction, Rd1..Rd3 or Rs1..Rs3, R4, R5
    ("delta-to-star", ("40", "60", "20"), ("10", "20")),
    ("delta-to-star", ("1", "1", "1"), ("1", "1")),
    ("delta-to-star", ("2,5", "1e3", "0,001"), ("4,7e3", "33")),
    ("delta-to-star", ("1e-12", "3e-12", "7e-12"), ("1e-12", "2e-12")),
    ("delta-to-star", ("1e300", "2e300", "3e300"), ("1e300", "1e300")),
    ("delta-to-star", ("123456789", "0,000123", "98765,4321"), ("-5", "5")),
    ("delta-to-star", ("0", "0", "0"), ("1", "1")),
    ("delta-to-star", ("1,5", "2.5", "3"), ("1", "1")),
    ("star-to-delta", ("20", "10", "5"), ("10", "20")),
    ("star-to-delta", ("0,1", "0,2", "0,3"), ("1e-3", "2e-3")),
    ("star-to-delta", ("1e200", "1e-200", "1"), ("1", "1")),
    ("star-to-delta", ("4,7", "-4,7", "1"), ("0", "0")),
]
INPUTS = {"delta-to-star": ("Rd1", "Rd2", "Rd3"), "star-to-delta": ("Rs1", "Rs2", "Rs3")}
RESULTS = {"delta-to-star": ("Rs1", "Rs2", "Rs3"), "star-to-delta": ("Rd1", "Rd2", "Rd3")}


def expected_from_console_tool(calc, direction, values, total):
    result = subprocess.run([calc, "-d", ",", direction, *values, *total], capture_output=True, check=False)
    texts = dict(line.split("=", 1) for line in result.stdout.decode().splitlines())
    return texts, result.stderr.decode().strip()


def digits_table(options, report):
    program = Program(options, decimal_locale="de_DE.UTF-8")
    try:
        program.click(TOTAL_CHECK_BOX)
        direction = "delta-to-star"
        for number, (case_direction, values, total) in enumerate(DIGIT_CASES, 1):
            if case_direction != direction:
                program.click(STAR_TO_DELTA_ITEM if case_direction == "star-to-delta" else DELTA_TO_STAR_ITEM)
                direction = case_direction
            for name, value in zip(INPUTS[direction] + ("R4", "R5"), values + total):
                program.click(FIELDS[name])
                program.keys("ctrl+a")
                program.type(value)
            texts, message = expected_from_console_tool(options.calc, direction, values, total)
            program.click(BERECHNEN)
            label = f"digits {number}: {direction} {' '.join(values)} / {' '.join(total)}"
            if message:
                report.check(f"{label}: message", program.error_box(), message)
            names = [name for name in RESULTS[direction] + ("Rges",) if name in texts]
            report.check(f"{label}: results", {name: program.field(name) for name in names},
                         {name: texts[name] for name in names})
    finally:
        program.kill()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--wine-run", required=True)
    parser.add_argument("--prefix", required=True)
    parser.add_argument("--exe", required=True)
    parser.add_argument("--calc", required=True, help="the console tool of this machine")
    parser.add_argument("--probe", required=True, help="window_probe.exe, which reads what the window shows")
    parser.add_argument("--form-script", required=True, help="form_script of this machine: the window's layout")
    options = parser.parse_args()
    if "DISPLAY" not in os.environ:
        sys.exit("window_test.py: DISPLAY is not set; run it through the X runner")
    # Should a step hang all the same, the log shows where, shortly before the test's time is up.
    faulthandler.dump_traceback_later(float(os.environ.get("KORVALIN_HANG_REPORT", "540")), exit=True)
    layout_from(options.form_script)
    return run_groups(options, keyboard_and_focus, total_and_error_boxes, digits_table)


if __name__ == "__main__":
    sys.exit(main())

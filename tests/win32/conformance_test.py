#!/usr/bin/env python3
"""korvalin.exe draws form/'s state and nothing else: the conformance scripts every view runs
(form_script --generate SEED COUNT) go through form/ (form_script, the reference) and through the
window under wine with real input (xdotool). After every action what the window shows must equal
the reference's line, property by property: every field's text, read-only and visible flags and
colours, the direction, the check box, the focus, the focused field's cursor and selection, the
default button, every label's, item's and button's text, the error box's title, shown text and
button (read back from the real box) and what Ctrl+C in the box put on the clipboard (read with
xclip), and whether the window has closed. Pastes go through the clipboard and the edit control's
Ctrl+V (its WM_PASTE); a script made for "," starts the window in a German locale, from which wine
gives it the regional settings.

    conformance_test.py --wine-run scripts/wine-run.sh --prefix build-windows/wine-prefix \\
        --exe build-windows/win32/korvalin.exe --probe build-windows/tests/win32/window_probe.exe \\
        --form-script build/tests/form/form_script [--seeds 0-40] [--actions 40] \\
        [--more-seeds 41-200 --budget 420]

The seeds of --seeds always run; those of --more-seeds follow while the run has taken less than
--budget seconds, so a slow machine runs fewer of them instead of running into the test's timeout.

What the window shows is read by window_probe.exe (texts, styles, selection and caret, the
colours as they stand on the screen). A colour the window does not show is not compared: the
colours of a hidden field, of every field while the error box is open (it may lie over them), and
the text colour of a field without text or with its whole text selected (drawn in the desktop's
selection colours); the probe must report every other one. The reference's "click" caret (the
cursor wherever the mouse put it) is compared as a cursor with no selection.

A failure prints the seed and the script up to the first difference. DISPLAY must name an X
display with a window manager (the caller starts both).
"""

import argparse
import json
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_test import DEADLINE, Program, centre, offer, visible_window, wait_for, xdotool  # noqa: E402

# The locale the window starts in for a script's separator (form_script --separator SEED).
LOCALES = {".": "C.UTF-8", ",": "de_DE.UTF-8"}
SEPARATOR = "."
# Longer texts, and any beyond printable ASCII, are pasted: xdotool types 25 characters a second
# and cannot type characters beyond the keyboard's reliably under wine.
LONGEST_TYPED = 20
# The keys of the script language, and its modifiers, as xdotool names them.
KEYS = {"Enter": "Return", "Escape": "Escape", "Up": "Up", "Down": "Down", "Left": "Left", "Right": "Right"}
MODIFIERS = {"shift": "shift", "ctrl": "ctrl", "alt": "alt", "meta": "super"}
BOX_TITLE = "korvalin"


def unescaped(text):
    """TEXT of a "type" line as typed (the script language's \\n, \\t, \\\\ and \\xHH)."""
    raw = text.encode("utf-8")
    plain = bytearray()
    at = 0
    while at < len(raw):
        if raw[at] != ord("\\") or at + 1 == len(raw):
            plain.append(raw[at])
            at += 1
            continue
        code = chr(raw[at + 1])
        if code == "n":
            plain += b"\n"
        elif code == "t":
            plain += b"\t"
        elif code == "x" and at + 3 < len(raw):
            plain.append(int(raw[at + 2:at + 4], 16))
            at += 2
        else:
            plain.append(raw[at + 1])
        at += 2
    return plain.decode("utf-8")


def script_of(form_script, seed, count):
    """The seed's script and the separator it is made for."""
    result = subprocess.run([form_script, "--generate", str(seed), str(count)], capture_output=True, text=True,
                            encoding="utf-8", check=True, timeout=60)
    separator = subprocess.run([form_script, "--separator", str(seed)], capture_output=True, text=True,
                               encoding="utf-8", check=True, timeout=60)
    return result.stdout.splitlines(), separator.stdout.strip()


def reference_lines(form_script, script, separator):
    """form_script's state lines: the start, then one after each action."""
    result = subprocess.run([form_script, separator], input="".join(line + "\n" for line in script),
                            capture_output=True, text=True, encoding="utf-8", check=True, timeout=60)
    return [json.loads(line) for line in result.stdout.splitlines()]


def layout_of(form_script):
    result = subprocess.run([form_script, SEPARATOR], input="layout\n", capture_output=True, text=True,
                            encoding="utf-8", check=True, timeout=60)
    return json.loads(result.stdout.splitlines()[1])


def with_sync_action(form_script, script, separator):
    """The script, with the error box confirmed and one Tab at its end: every action's effect is
    seen before the next action's, and the Tab, which always moves the focus, is seen only after
    the last action has been handled, so that a last action that should change nothing is checked
    too. A script that closes the window needs none."""
    states = reference_lines(form_script, script, separator)
    if states[-1]["closed"]:
        return script
    return script + (["confirm"] if states[-1]["box"] is not None else []) + ["tab"]


class Probe:
    """window_probe.exe under wine, kept running: one line in, one JSON line out."""

    def __init__(self, options):
        self.process = subprocess.Popen([options.wine_run, options.prefix, options.probe], stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, text=True, encoding="utf-8")

    def read(self):
        self.process.stdin.write("\n")
        self.process.stdin.flush()
        line = self.process.stdout.readline()
        if not line:
            raise RuntimeError("window_probe.exe ended")
        return json.loads(line)

    def close(self):
        self.process.stdin.close()
        self.process.wait(timeout=DEADLINE)


def resolved(colour, system):
    """A reference colour ("#rrggbb", or the desktop's "window", "windowText", "buttonFace") as the
    screen shows it."""
    return system[colour] if colour in system else colour


def differences(expected, actual, clipboard, ended):
    """The properties in which the window differs from the reference's state line."""
    lines = []

    def differ(name, wanted, seen):
        if isinstance(wanted, dict) and isinstance(seen, dict):
            # The texts and the box, by their parts.
            for part in list(wanted) + [part for part in seen if part not in wanted]:
                differ(f"{name}.{part}", wanted.get(part), seen.get(part))
        elif wanted != seen:
            lines.append(f"    {name}: form {wanted!r}, window {seen!r}")

    if expected["closed"]:
        differ("closed", True, ended and not actual.get("window"))
        return lines
    differ("closed", False, ended or not actual.get("window"))
    if lines:
        return lines
    box_open = expected["box"] is not None
    system = actual["system"]
    for name, field in expected["fields"].items():
        seen = actual["fields"].get(name, {})
        for key in ("text", "readOnly", "visible"):
            differ(f"{name}.{key}", field[key], seen.get(key))
        shows_colours = field["visible"] and not box_open
        selected_whole = (expected["focus"] == name and expected["caret"] is not None
                          and expected["caret"]["cursor"] != expected["caret"]["anchor"]
                          and "click" not in (expected["caret"]["cursor"], expected["caret"]["anchor"]))
        shows_text_colour = shows_colours and field["text"] != "" and not selected_whole
        differ(f"{name}.background", resolved(field["background"], system) if shows_colours else None,
               seen.get("background"))
        differ(f"{name}.textColour", resolved(field["textColour"], system) if shows_text_colour else None,
               seen.get("textColour"))
        # Where a field without the focus has its cursor: an end of its selection (an edit control
        # keeps the selection's ends in order, not which of them is the cursor).
        if field["cursor"] is not None and field["cursor"] not in seen.get("selection", []):
            lines.append(f"    {name}.cursor: form {field['cursor']!r}, window selection {seen.get('selection')!r}")
    differ("direction", expected["direction"], actual["direction"])
    differ("total", expected["total"], actual["total"])
    differ("default", expected["default"], actual["default"])
    differ("texts", expected["texts"], actual["texts"])
    differ("box", expected["box"], actual["box"])
    differ("clipboard", expected["clipboard"], clipboard)
    if box_open:
        differ("focus", "box", actual["focus"])
    else:
        differ("focus", expected["focus"], actual["focus"])
        caret, seen = expected["caret"], actual["caret"]
        if caret is not None and caret["cursor"] == "click":
            if seen is None or seen["cursor"] != seen["anchor"]:
                lines.append(f"    caret: form a cursor where the mouse put it, window {seen!r}")
        else:
            differ("caret", caret, seen)
    return lines


class Window:
    """korvalin.exe and what the user does to it."""

    def __init__(self, options, layout, separator):
        self.options = options
        self.layout = layout
        self.program = Program(options, decimal_locale=LOCALES[separator], wait_for_selection=False)
        self.clipboard = None  # what the last Ctrl+C in the box or paste put on the clipboard
        self.last_click = None

    def ensure_active(self, window):
        if xdotool("getactivewindow") != window:
            wait_for("the window to be active", lambda: xdotool("getactivewindow") == window)

    def box(self):
        box = wait_for("the error box", lambda: visible_window(BOX_TITLE))
        self.ensure_active(box)
        return box

    def perform(self, action, before, probe):
        """The action on the window, as the user does it; before is the reference's state."""
        program = self.program
        verb, _, rest = action.partition(" ")
        if verb in ("confirm", "copy"):
            self.box()
            if verb == "confirm":
                program.keys("Return")
                wait_for("the error box to close", lambda: visible_window(BOX_TITLE) is None)
            else:
                self.clipboard = program.copy("ctrl+c")
            return
        self.ensure_active(program.window)
        if verb == "click":
            self.click(centre(self.layout[rest]))
        elif verb == "direction":
            self.click(centre(self.layout[f"item{rest}"], dx=30))
        elif verb == "tab":
            program.keys("Tab")
        elif verb == "backtab":
            program.keys("shift+Tab")
        elif verb == "space":
            program.keys("space")
        elif verb == "key":
            key, *modifiers = rest.split()
            program.keys("+".join([MODIFIERS[modifier] for modifier in modifiers] + [KEYS[key]]))
            if key == "Escape" and "alt" in modifiers:
                # The desktop's meaning of Alt+Escape: the window manager sends the window to the
                # back and takes the focus away. The user comes back to it, which changes nothing.
                xdotool("windowactivate", "--sync", program.window)
                self.ensure_active(program.window)
        elif verb == "type":
            self.type(unescaped(rest), before, probe)
        elif verb == "paste":
            self.clipboard = unescaped(rest)
            self.paste(self.clipboard, before, probe)
        else:
            raise ValueError(action)

    def click(self, position):
        """One click, never the second of a double click: a click on the spot of the one before
        (the script's clicks come quickly one after the other) goes a few pixels to the right."""
        if self.last_click == position:
            position = (position[0] + 6, position[1])
        self.program.click(position)
        self.last_click = position

    def type(self, text, before, probe):
        """The focused field's whole text replaced: selected with Ctrl+A, then typed over, or
        pasted."""
        program = self.program
        if len(text) <= LONGEST_TYPED and all(" " <= character <= "~" for character in text):
            program.keys("ctrl+a")
            if text:
                program.type(text)
            else:
                program.keys("BackSpace")
            return
        self.paste(text, before, probe)

    def paste(self, text, before, probe):
        """The focused field's whole text selected with Ctrl+A and replaced by the clipboard's with
        Ctrl+V."""
        program = self.program
        field = before["focus"]
        # Wine takes a new X clipboard over in the background: paste again until the field holds
        # the text (each paste replaces the whole text, so the last one decides).
        offer(text)
        end = time.monotonic() + DEADLINE
        while True:
            program.keys("ctrl+a", "ctrl+v")
            try:
                wait_for("the pasted text", lambda: probe.read()["fields"][field]["text"] == text, deadline=3)
                return
            except TimeoutError:
                if time.monotonic() > end:
                    raise
                offer(text)

    def ended(self):
        return self.program.process.poll() is not None

    def kill(self):
        self.program.kill()


def run_script(options, layout, seed, failed, timings):
    generated, separator = script_of(options.form_script, seed, options.actions)
    script = with_sync_action(options.form_script, generated, separator)
    states = reference_lines(options.form_script, script, separator)
    window = Window(options, layout, separator)
    probe = Probe(options)
    started = time.monotonic()
    try:
        for step, expected in enumerate(states):
            if step > 0:
                window.perform(script[step - 1], states[step - 1], probe)
            # The window catches up with the input in its own time: wait for the state form/ gave,
            # until a deadline only a differing window reaches.
            end = time.monotonic() + options.deadline
            while True:
                ended = window.ended()
                actual = probe.read()
                found = differences(expected, actual, window.clipboard, ended)
                if not found or time.monotonic() > end:
                    break
                time.sleep(0.05)
            if found:
                print(f"not ok - seed {seed}: the window differs from form/ after action {step}")
                print(f"    script (--seeds {seed} --actions {options.actions}):")
                for number, line in enumerate(script[:step], 1):
                    shown = line if len(line) < 60 else line[:40] + f"... ({len(line) - 5} characters)"
                    print(f"      {number:2}. {shown}")
                print("\n".join(found))
                failed.append(seed)
                return
        if states[-1]["closed"]:
            code = window.program.end()
            if code != 0:
                print(f"not ok - seed {seed}: the program ended with exit code {code}")
                failed.append(seed)
                return
        elapsed = time.monotonic() - started
        timings.append((len(script), elapsed))
        print(f"ok - seed {seed}: {len(script)} actions in {elapsed:.1f} s, the window showed form/'s state after each",
              flush=True)
    finally:
        probe.close()
        window.kill()


def seeds_of(text):
    """"1-40" or "1,2,3" (or both, "1-5,9")."""
    seeds = []
    for part in text.split(","):
        first, _, last = part.partition("-")
        seeds.extend(range(int(first), int(last or first) + 1))
    return seeds


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--wine-run", required=True)
    parser.add_argument("--prefix", required=True)
    parser.add_argument("--exe", required=True)
    parser.add_argument("--probe", required=True)
    parser.add_argument("--form-script", required=True, help="form_script of this machine (dev preset)")
    parser.add_argument("--seeds", default="0-40", help="0 is the directed script")
    parser.add_argument("--more-seeds", default="", help="further seeds, run while within --budget")
    parser.add_argument("--budget", type=float, default=0.0, help="seconds after which no more seed starts")
    parser.add_argument("--actions", type=int, default=40)
    parser.add_argument("--deadline", type=float, default=min(DEADLINE, 20.0),
                        help="seconds to wait for the window to show an action's state")
    options = parser.parse_args()
    if "DISPLAY" not in os.environ:
        sys.exit("conformance_test.py: DISPLAY is not set; run it through the X runner")
    if not os.access(options.form_script, os.X_OK):
        sys.exit(f"conformance_test.py: no form_script at {options.form_script}; build the dev preset's form_script")
    layout = layout_of(options.form_script)
    failed = []
    timings = []
    started = time.monotonic()
    required = seeds_of(options.seeds)
    more = seeds_of(options.more_seeds) if options.more_seeds else []
    for seed in required + more:
        if seed not in required and time.monotonic() - started >= options.budget:
            print(f"# seeds from {seed} on left out: the run has taken {time.monotonic() - started:.0f} s "
                  f"of its budget of {options.budget:.0f} s")
            break
        try:
            run_script(options, layout, seed, failed, timings)
        except (TimeoutError, subprocess.TimeoutExpired, RuntimeError) as error:
            print(f"not ok - seed {seed}: {error}")
            failed.append(seed)
    actions = sum(count for count, _ in timings)
    seconds = sum(elapsed for _, elapsed in timings)
    if actions:
        print(f"# {actions} actions in {seconds:.0f} s, {seconds / actions:.2f} s an action (without the starts)")
    print(f"failed seeds: {failed}" if failed else "all passed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())

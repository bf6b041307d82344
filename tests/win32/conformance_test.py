#!/usr/bin/env python3
"""korvalin.exe draws form/'s state and nothing else: seeded random scripts of user actions run
through form/ (the native form_script) and through the window under wine with real input
(xdotool). After every action what the window shows (read by window_probe.exe: field texts,
read-only and visible flags, the checked direction, the check box, the focused control, the error
box's text) must equal what form/ says.

    conformance_test.py --wine-run scripts/wine-run.sh --prefix build-windows/wine-prefix \\
        --exe build-windows/win32/korvalin.exe --probe build-windows/tests/win32/window_probe.exe \\
        --form-script build/tests/form/form_script [--seeds 1,2,3] [--actions 15]

A failure prints the seed and the script up to the first difference. DISPLAY must name an X
display with a window manager (the caller starts both).
"""

import argparse
import json
import os
import random
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_test import DEADLINE, Program, centre, clipboard, wait_for  # noqa: E402

# German regional settings: numbers are read with a decimal comma.
LOCALE = "de_DE.UTF-8"
SEPARATOR = ","
VALID = ["12", "2,5", "0,125", "1000", "7"]
BAD = ["abc", "1.5", "", "-3", "1e400", "2,5,1", " 40 "]
LONG_TEXT = "9876543210" * 40  # longer than the box shows


class Reference:
    """form_script: the actions through form/, one JSON state after each."""

    def __init__(self, path):
        self.process = subprocess.Popen([path, SEPARATOR], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        text=True, encoding="utf-8")
        self.state = json.loads(self.process.stdout.readline())
        self.layout = self.ask("layout")

    def ask(self, line):
        self.process.stdin.write(line + "\n")
        self.process.stdin.flush()
        answer = self.process.stdout.readline()
        if not answer:
            raise RuntimeError(f"form_script ended on {line!r}")
        return json.loads(answer)

    def run(self, action):
        self.state = self.ask(action)
        return self.state

    def close(self):
        self.process.stdin.close()
        self.process.wait()


class Probe:
    """window_probe.exe under wine, asked once per line."""

    def __init__(self, options):
        self.process = subprocess.Popen([options.wine_run, options.prefix, options.probe], stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, text=True, encoding="utf-8")

    def read(self):
        self.process.stdin.write("\n")
        self.process.stdin.flush()
        return json.loads(self.process.stdout.readline())

    def close(self):
        self.process.stdin.close()
        self.process.wait()


def shown(state):
    """What the user sees of a form_script state, in the probe's terms."""
    return {"fields": state["fields"], "direction": state["direction"], "total": state["total"],
            "focus": "box" if state["box"] is not None else state["focus"], "box": state["box"]}


def choose(rng, state):
    """The next action, one the user can take in this state."""
    if state["box"] is not None:
        return "confirm"
    focus_is_field = state["focus"] in state["fields"]
    visible_fields = [name for name, field in state["fields"].items() if field["visible"]]
    choices = [
        (4, lambda: f"click {rng.choice(visible_fields)}"),
        (2, lambda: rng.choice(["click BitBtn2", "click BitBtn3"])),
        (1, lambda: "click Rges_CheckBox1"),
        (1, lambda: f"direction {rng.choice([0, 1])}"),
        (2, lambda: rng.choice(["tab", "backtab"])),
        # Not Alt: Alt with a key puts the system's window menu into keyboard mode, which takes the
        # next click; a desktop matter the form has no state for.
        (2, lambda: "key Enter" + rng.choice(["", "", " shift", " ctrl"])),
        (1, lambda: "key Escape" + rng.choice(["", "", " shift", " ctrl"])),
    ]
    if focus_is_field:
        choices.append((6, lambda: "type " + rng.choice(VALID + VALID + BAD + [LONG_TEXT])))
    total = sum(weight for weight, _ in choices)
    pick = rng.uniform(0, total)
    for weight, make in choices:
        pick -= weight
        if pick <= 0:
            return make()
    return choices[-1][1]()


KEY_MODIFIERS = {"": "", "shift": "shift+", "ctrl": "ctrl+", "alt": "alt+"}


def perform(program, layout, state, action):
    """The action on the window, as the user does it."""
    verb, _, rest = action.partition(" ")
    if verb == "confirm":
        program.keys("Return")
    elif verb == "click":
        program.click(centre(layout[rest]))
    elif verb == "direction":
        program.click(centre(layout[f"item{rest}"], dx=30))
    elif verb == "tab":
        program.keys("Tab")
    elif verb == "backtab":
        program.keys("shift+Tab")
    elif verb == "key":
        key, _, modifier = rest.partition(" ")
        program.keys(KEY_MODIFIERS[modifier] + ("Return" if key == "Enter" else "Escape"))
    elif verb == "type":
        editable = not state["fields"][state["focus"]]["readOnly"]
        if rest == LONG_TEXT and editable:
            program.paste(rest)  # pastes again until the field holds it: wine takes the clipboard late
        else:
            program.keys("ctrl+a")
            if rest:
                program.type(rest)
            else:
                program.keys("BackSpace")
    else:
        raise ValueError(action)


def differences(expected, actual):
    lines = []
    for key in ("direction", "total", "focus", "box"):
        if expected[key] != actual.get(key):
            lines.append(f"    {key}: form {expected[key]!r}, window {actual.get(key)!r}")
    for name, field in expected["fields"].items():
        seen = actual.get("fields", {}).get(name)
        if field != seen:
            lines.append(f"    {name}: form {field!r}, window {seen!r}")
    return lines


def run_script(options, seed, report):
    rng = random.Random(seed)
    reference = Reference(options.form_script)
    program = Program(options, decimal_locale=LOCALE)
    probe = Probe(options)
    script = []
    try:
        for step in range(options.actions + 1):
            if step > 0:
                action = choose(rng, reference.state)
                script.append(action)
                before = reference.state
                perform(program, reference.layout, before, action)
                reference.run(action)
            expected = shown(reference.state)
            # The window catches up with the input in its own time: wait for the state form/ gave,
            # until a deadline only a differing window reaches.
            end = time.monotonic() + options.deadline
            actual = probe.read()
            while differences(expected, actual) and time.monotonic() < end:
                time.sleep(0.1)
                actual = probe.read()
            found = differences(expected, actual)
            if found:
                print(f"not ok - seed {seed}: the window differs from form/ after action {step}")
                print("    script (" + f"--seeds {seed}" + "):")
                for number, line in enumerate(script, 1):
                    shown_line = line if len(line) < 60 else line[:40] + f"... ({len(line) - 5} characters)"
                    print(f"      {number:2}. {shown_line}")
                print("\n".join(found))
                report.append(seed)
                return
        print(f"ok - seed {seed}: {options.actions} actions, the window showed form/'s state after each")
    finally:
        probe.close()
        program.kill()
        reference.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--wine-run", required=True)
    parser.add_argument("--prefix", required=True)
    parser.add_argument("--exe", required=True)
    parser.add_argument("--probe", required=True)
    parser.add_argument("--form-script", required=True, help="form_script of this machine (dev preset)")
    parser.add_argument("--seeds", default="1,2,3")
    parser.add_argument("--actions", type=int, default=15)
    parser.add_argument("--deadline", type=float, default=min(DEADLINE, 20.0),
                        help="seconds to wait for the window to show an action's state")
    options = parser.parse_args()
    if "DISPLAY" not in os.environ:
        sys.exit("conformance_test.py: DISPLAY is not set; run it through the X runner")
    if not os.access(options.form_script, os.X_OK):
        sys.exit(f"conformance_test.py: no form_script at {options.form_script}; build the dev preset's form_script")
    failed = []
    for seed in (int(text) for text in options.seeds.split(",")):
        try:
            run_script(options, seed, failed)
        except TimeoutError as error:
            print(f"not ok - seed {seed}: {error}")
            failed.append(seed)
    print(f"failed seeds: {failed}" if failed else "all passed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""The installer under wine, silent and interactive, as a user and as a management tool use it:
setup and the uninstall entry's commands (run exactly as the registry holds them) with nothing
running and with each program of the package running, their exit codes, and the files, the
Start-menu entry and the uninstall entry afterwards.

    installer_test.py --wine-run scripts/wine-run.sh --setup build-windows/korvalin-setup.exe \
        --probe build-windows/tests/win32/window_probe.exe

While a program of the package runs, setup and removal must fail (exit code not 0) and change
nothing; interactively they ask for the program to be ended, and go on once it is. Their messages
may name no button the box does not show (the buttons are the system's, in its language). The
dialogs are read through window_probe.exe and driven with keys (xdotool).

The test makes a wine prefix of its own in a new temporary directory and removes it at the end.
DISPLAY must name an X display with a window manager (the X runner's).
"""

import argparse
import faulthandler
import json
import os
import re
import select
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_test import DEADLINE, visible_window, wait_for, xdotool  # noqa: E402

UNINSTALL_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Korvalin"
INSTALL_DIR = r"C:\Program Files\Korvalin"  # the setup's default, with a space as most are
PROGRAMS = ("korvalin.exe", "korvalin-calc.exe")
# Setup and removal may take a while on a loaded machine: their deadline.
SETUP_DEADLINE = 3 * DEADLINE
IDOK, IDCANCEL, IDRETRY = 1, 2, 4
WIZARD_TITLE = "Installation von Korvalin"  # the setup's window and message boxes (NSIS's German title)


class Report:
    def __init__(self):
        self.failures = 0

    def check(self, name, passed, details=""):
        """details also under a passed check: exit codes and what was left are the record."""
        if passed:
            print(f"ok - {name}" + (f"\n    # {details}" if details else ""), flush=True)
        else:
            self.failures += 1
            print(f"not ok - {name}" + (f"\n    {details}" if details else ""), flush=True)


class Wine:
    """The test's own prefix and what runs in it."""

    def __init__(self, options, prefix):
        self.options = options
        self.prefix = prefix
        self.drive_c = os.path.join(prefix, "drive_c")

    def command(self, *arguments):
        return [self.options.wine_run, self.prefix, *arguments]

    def run(self, *arguments, deadline=DEADLINE):
        return subprocess.run(self.command(*arguments), capture_output=True, check=False, timeout=deadline)

    def unix(self, windows_path):
        """Where a path on drive C lies on this machine."""
        assert windows_path[:3].upper() == "C:\\", windows_path
        return os.path.join(self.drive_c, *windows_path[3:].split("\\"))

    def probe(self, request):
        """window_probe.exe's answer to one request line."""
        result = subprocess.run(self.command(self.options.probe), input=(request + "\n").encode(),
                                capture_output=True, check=False, timeout=DEADLINE)
        lines = result.stdout.decode("utf-8", "replace").strip().splitlines()
        return json.loads(lines[-1]) if lines else {}

    def dialogs(self):
        return self.probe("dialogs").get("dialogs", [])

    def start(self, command_line):
        """Starts command_line as the system starts an uninstall entry's command, in the
        background: returns a Run whose exit() waits for it."""
        return Run(self, command_line)

    def registry_value(self, name):
        result = self.run("reg", "query", UNINSTALL_KEY, "/v", name)
        for line in result.stdout.decode("utf-8", "replace").splitlines():
            parts = line.strip().split(None, 2)
            if len(parts) == 3 and parts[0] == name:
                return parts[2].strip()
        return None

    def has_uninstall_entry(self):
        return self.run("reg", "query", UNINSTALL_KEY).returncode == 0


class Run:
    """A command line run through window_probe.exe ("run ..."), which reports its exit code."""

    def __init__(self, wine, command_line):
        self.process = subprocess.Popen(wine.command(wine.options.probe), stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self.process.stdin.write(f"run {command_line}\n".encode())
        self.process.stdin.close()

    def exit(self, deadline=SETUP_DEADLINE):
        """The command's exit code (None where it did not start)."""
        try:
            self.process.wait(timeout=deadline)  # its one line of output fits any pipe
        except subprocess.TimeoutExpired:
            self.kill()
            raise
        lines = self.process.stdout.read().decode("utf-8", "replace").strip().splitlines()
        return json.loads(lines[-1]).get("exit") if lines else None

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()


def windows_path(path):
    """A path of this machine as wine names it (drive Z is the root)."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


class Installed:
    """What the package left in the prefix."""

    def __init__(self, wine):
        self.wine = wine
        self.directory = wine.unix(INSTALL_DIR)
        self.start_menu_entry = os.path.join(wine.drive_c, "ProgramData", "Microsoft", "Windows", "Start Menu",
                                             "Programs", "Korvalin.lnk")

    def files(self):
        """Every file of the directory with its contents, and the Start-menu entry's."""
        found = {}
        if os.path.isdir(self.directory):
            for name in sorted(os.listdir(self.directory)):
                path = os.path.join(self.directory, name)
                if os.path.isdir(path):
                    found[name] = sorted(os.listdir(path))
                    continue
                with open(path, "rb") as file:
                    found[name] = file.read()
        if os.path.exists(self.start_menu_entry):
            with open(self.start_menu_entry, "rb") as file:
                found["Korvalin.lnk"] = file.read()
        return found

    def state(self):
        return {"files": self.files(), "uninstall entry": self.wine.has_uninstall_entry(),
                "directory": os.path.isdir(self.directory)}

    def mark(self):
        """Appends a byte to each installed program: a setup that replaced them takes it away."""
        for name in PROGRAMS:
            with open(os.path.join(self.directory, name), "ab") as file:
                file.write(b"\0")

    def program(self, name):
        return os.path.join(self.directory, name)


def programs_of(files):
    return {name: files.get(name) for name in PROGRAMS}


def different(files, expected):
    """The names of expected whose contents files does not have."""
    return "differ: " + ", ".join(name for name in sorted(expected) if files.get(name) != expected[name])


def describe(state):
    return (f"files {sorted(state['files'])}, uninstall entry {state['uninstall entry']}, "
            f"directory {state['directory']}")


class RunningWindow:
    """korvalin.exe started from its installed place, its window shown."""

    def __init__(self, wine, installed):
        self.process = subprocess.Popen(wine.command(installed.program("korvalin.exe")), stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        self.window = wait_for("the installed program's window", lambda: visible_window("KorvalinUmwandlung"))

    def close(self):
        """As the user closes it: Alt+F4 in its window."""
        xdotool("windowactivate", "--sync", self.window)
        wait_for("the program's window to be active", lambda: xdotool("getactivewindow") == self.window)
        xdotool("key", "--clearmodifiers", "alt+F4")
        wait_for("the program to end", lambda: self.process.poll() is not None)

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()


class RunningConsoleTool:
    """korvalin-calc.exe started from its installed place, answering lines of --batch on a pipe."""

    def __init__(self, wine, installed):
        self.process = subprocess.Popen(wine.command(installed.program("korvalin-calc.exe"), "--batch"),
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self.process.stdin.write(b"delta-to-star\t40\t60\t20\n")
        self.process.stdin.flush()
        ready, _, _ = select.select([self.process.stdout], [], [], DEADLINE)
        self.answer = self.process.stdout.readline().decode().strip() if ready else ""

    def close(self):
        """The end of its input ends it."""
        self.process.stdin.close()
        self.process.wait(timeout=DEADLINE)

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()


def start_program(name, wine, installed):
    return RunningWindow(wine, installed) if name == "korvalin.exe" else RunningConsoleTool(wine, installed)


def label(text):
    return text.replace("&", "")


def message_box(wine):
    """The message box shown (a dialog with the Retry or OK button of a box, no wizard's Back),
    or None."""
    for dialog in wine.dialogs():
        ids = {control["id"] for control in dialog["controls"] if control["class"] == "Button"}
        texts = [control["text"] for control in dialog["controls"] if control["class"] == "Static" and control["text"]]
        if 3 not in ids and (IDRETRY in ids or ids == {IDOK}) and texts:
            return {"title": dialog["title"], "text": "\n".join(texts),
                    "buttons": {control["id"]: label(control["text"]) for control in dialog["controls"]
                                if control["class"] == "Button" and control["visible"]},
                    "focus": next((control["id"] for control in dialog["controls"] if control["focus"]), None)}
    return None


def wizard_button(wine, button=IDOK):
    """The text of a button of the setup's wizard (next: id 1, beside Back, id 3) where it is
    enabled."""
    for dialog in wine.dialogs():
        buttons = {control["id"]: control for control in dialog["controls"] if control["class"] == "Button"}
        if 3 in buttons and button in buttons and buttons[button]["enabled"] and buttons[button]["visible"]:
            return label(buttons[button]["text"])
    return None


def wait_for_wizard(wine, text, button=IDOK):
    """Waits for a button of the wizard (next by default) to read text; the error names what it
    read last."""
    seen = []

    def reads_text():
        seen[:] = [wizard_button(wine, button)]
        return seen[0] == text

    try:
        wait_for(f"the setup's {text!r} button", reads_text)
    except TimeoutError as error:
        raise TimeoutError(f"{error}; it read {seen[0]!r}, dialogs {json.dumps(wine.dialogs(), ensure_ascii=False)}")


def check_message(report, name, box, program):
    print(f"# {name}: {box['title']!r} says {box['text']!r} with the buttons {sorted(box['buttons'].values())}",
          flush=True)
    report.check(f"{name}: the message names {program}", program in box["text"])
    named = re.findall(r"[»\"“„]([^«\"”“]+)[«\"”“]", box["text"])
    foreign = [text for text in named if text not in box["buttons"].values()]
    report.check(f"{name}: the message names no button the box does not show", not foreign,
                 f"named {foreign}, buttons {sorted(box['buttons'].values())}: {box['text']!r}")


def active_dialog_keys(title, *keys):
    """Presses keys in the active window of that title (a message box is active over its wizard),
    made active first where another window is."""

    def active():
        window = xdotool("getactivewindow")
        if window and xdotool("getwindowname", window).strip() == title.strip():
            return window
        found = xdotool("search", "--onlyvisible", "--name", "^" + re.escape(title.strip()) + " *$").split()
        if found:
            xdotool("windowactivate", found[-1])
        return None

    wait_for(f"an active window titled {title!r}", active)
    xdotool("key", "--clearmodifiers", *keys)


def eventually(what, condition):
    """Whether condition comes true within the deadline."""
    try:
        return bool(wait_for(what, condition))
    except TimeoutError:
        return False


def wait_for_box(wine, what):
    return wait_for(what, lambda: message_box(wine))


def silent_cases(options, wine, installed, report):
    setup = windows_path(options.setup)
    status = wine.start(f'"{setup}" /S').exit()
    report.check("silent setup exits with 0", status == 0, f"exit code {status}")
    fresh = installed.files()
    report.check("silent setup puts both programs and the uninstaller into the directory and makes the "
                 "Start-menu entry", sorted(fresh) == ["Korvalin.lnk", "korvalin-calc.exe", "korvalin.exe",
                                                      "uninstall.exe"], sorted(fresh))
    quiet = wine.registry_value("QuietUninstallString")
    report.check("the uninstall entry's quiet command runs the uninstaller in place, silently",
                 quiet == f'"{INSTALL_DIR}\\uninstall.exe" /S _?={INSTALL_DIR}', quiet)
    interactive = wine.registry_value("UninstallString")
    report.check("the uninstall entry's command runs the uninstaller in place",
                 interactive == f'"{INSTALL_DIR}\\uninstall.exe" _?={INSTALL_DIR}', interactive)
    calc = wine.run(installed.program("korvalin-calc.exe"), "delta-to-star", "40", "60", "20")
    report.check("the installed console tool calculates",
                 "Rs3=6.6666666667" in calc.stdout.decode().replace("\r", "").splitlines(), calc.stdout)

    for program in PROGRAMS:
        installed.mark()
        before = installed.state()
        running = start_program(program, wine, installed)
        try:
            status = wine.start(f'"{setup}" /S').exit()
            report.check(f"silent setup while {program} runs fails", status not in (0, None), f"exit code {status}")
            after = installed.state()
            report.check(f"... and changes nothing (both programs keep their marks)", after == before, describe(after))
            status = wine.start(quiet).exit()
            report.check(f"the quiet uninstall command while {program} runs fails", status not in (0, None),
                         f"exit code {status}")
            after = installed.state()
            report.check(f"... and removes nothing", after == before, describe(after))
        finally:
            running.close()
            running.kill()

    status = wine.start(f'"{setup}" /S').exit()
    report.check("silent setup over the marked programs, none running, exits with 0", status == 0,
                 f"exit code {status}")
    report.check("... and replaces them", programs_of(installed.files()) == programs_of(fresh),
                 different(installed.files(), programs_of(fresh)))
    status = wine.start(quiet).exit()
    report.check("the quiet uninstall command, nothing running, exits with 0", status == 0, f"exit code {status}")
    state = installed.state()
    report.check("... and has removed both programs, the Start-menu entry and the uninstall entry when it ends",
                 not state["uninstall entry"] and set(state["files"]) <= {"uninstall.exe"}, describe(state))
    gone = eventually("the uninstaller and the directory to go", lambda: not os.path.exists(installed.directory))
    report.check("... the uninstaller and the directory go right after", gone)


def files_that_stay(options, wine, installed, report):
    """A file that can be neither written nor removed, though no program runs: a directory where
    the console tool belongs."""
    setup = windows_path(options.setup)
    status = wine.start(f'"{setup}" /S').exit()
    report.check("silent setup before the files that stay exits with 0", status == 0, f"exit code {status}")
    installed.mark()
    in_the_way = installed.program("korvalin-calc.exe")
    os.remove(in_the_way)
    os.mkdir(in_the_way)
    open(os.path.join(in_the_way, "in-the-way"), "w").close()
    try:
        before = installed.state()
        status = wine.start(f'"{setup}" /S').exit()
        report.check("silent setup that cannot write korvalin-calc.exe fails", status not in (0, None),
                     f"exit code {status}")
        report.check("... and writes nothing else (korvalin.exe keeps its mark)", installed.state() == before,
                     describe(installed.state()))

        run = wine.start(f'"{setup}"')
        try:
            for step in ("Weiter >", "Installieren"):
                wait_for_wizard(wine, step)
                active_dialog_keys(WIZARD_TITLE, "Return")
            box = wait_for_box(wine, "the setup's message that korvalin-calc.exe stays")
            check_message(report, "setup that cannot write korvalin-calc.exe", box, "korvalin-calc.exe")
            active_dialog_keys(box["title"], "Return")
            wait_for_wizard(wine, "Abbrechen", button=IDCANCEL)
            active_dialog_keys(WIZARD_TITLE, "Escape")
            status = run.exit()
        finally:
            run.kill()
        report.check("setup through its dialogs that cannot write korvalin-calc.exe fails",
                     status not in (0, None), f"exit code {status}")
        report.check("... and writes nothing else", installed.state() == before, describe(installed.state()))

        status = wine.start(wine.registry_value("QuietUninstallString")).exit()
        report.check("the quiet uninstall command that cannot remove korvalin-calc.exe fails",
                     status not in (0, None), f"exit code {status}")
        report.check("... and keeps the window program, the Start-menu entry, the uninstaller and the uninstall "
                     "entry", installed.state() == before, describe(installed.state()))
    finally:
        shutil.rmtree(in_the_way, ignore_errors=True)
    status = wine.start(wine.registry_value("QuietUninstallString")).exit()
    report.check("the quiet uninstall command once it is out of the way exits with 0", status == 0,
                 f"exit code {status}")
    eventually("the directory to go", lambda: not os.path.exists(installed.directory))


# Setup and removal through their dialogs while a program runs: the program, and the answer to
# the question to end it. "retry": the program is ended first, then Retry, and the run goes on
# through its pages to its end.
INTERACTIVE_CASES = [
    ("setup", "korvalin-calc.exe", "cancel"),
    ("setup", "korvalin.exe", "cancel"),
    ("setup", "korvalin-calc.exe", "retry"),
    ("setup", "korvalin.exe", "retry"),
    ("uninstall", "korvalin-calc.exe", "cancel"),
    ("uninstall", "korvalin.exe", "cancel"),
    ("uninstall", "korvalin-calc.exe", "retry"),
    ("uninstall", "korvalin.exe", "retry"),
]
# The next button's texts on the way, after the question (NSIS's German pages).
PAGES = {"setup": ("Weiter >", "Installieren", "Fertigstellen"), "uninstall": ("Deinstallieren", "Beenden")}


def through_the_pages(wine, title, pages):
    for page in pages:
        wait_for_wizard(wine, page)
        if page == "Fertigstellen":
            # The last page offers to start the program: not here.
            def run_check_box():
                return next((control for dialog in wine.dialogs() for control in dialog["controls"]
                             if control["class"] == "Button" and "ausführen" in control["text"]), {})
            if run_check_box().get("checked"):
                active_dialog_keys(title, "space" if run_check_box().get("focus") else "alt+a")
                wait_for("the start of the program unchecked", lambda: not run_check_box().get("checked"))
        active_dialog_keys(title, "Return")


def interactive_cases(options, wine, installed, report):
    setup = windows_path(options.setup)
    fresh = None
    for flow, program, answer in INTERACTIVE_CASES:
        name = f"{flow} through its dialogs while {program} runs, {answer}"
        if not wine.has_uninstall_entry():
            status = wine.start(f'"{setup}" /S').exit()
            report.check(f"{name}: silent setup first exits with 0", status == 0, f"exit code {status}")
        fresh = fresh or programs_of(installed.files())
        installed.mark()
        before = installed.state()
        command = f'"{setup}"' if flow == "setup" else wine.registry_value("UninstallString")
        running = start_program(program, wine, installed)
        run = None
        try:
            run = wine.start(command)
            box = wait_for_box(wine, f"the question of {name}")
            check_message(report, name, box, program)
            report.check(f"{name}: the box offers to try again and to cancel, in the system's language",
                         box["buttons"].get(IDRETRY) == "Retry" and box["buttons"].get(IDCANCEL) == "Cancel",
                         box["buttons"])
            if answer == "cancel":
                active_dialog_keys(box["title"], "Escape")
            else:
                running.close()
                active_dialog_keys(box["title"], "Return")  # Retry, the box's first button
                through_the_pages(wine, box["title"], PAGES[flow])
            status = run.exit()
        finally:
            if run:
                run.kill()
            if running.process.poll() is None:
                running.close()
            running.kill()
        state = installed.state()
        if answer == "cancel":
            report.check(f"{name}: fails", status not in (0, None), f"exit code {status}")
            report.check(f"{name}: changes nothing", state == before, describe(state))
        elif flow == "setup":
            report.check(f"{name}: exits with 0", status == 0, f"exit code {status}")
            report.check(f"{name}: has replaced both programs", programs_of(state["files"]) == fresh,
                         different(state["files"], fresh))
        else:
            report.check(f"{name}: exits with 0", status == 0, f"exit code {status}")
            report.check(f"{name}: has removed both programs, the Start-menu entry and the uninstall entry",
                         not state["uninstall entry"] and set(state["files"]) <= {"uninstall.exe"}, describe(state))
            report.check(f"{name}: the uninstaller and the directory go right after",
                         eventually("the directory to go", lambda: not os.path.exists(installed.directory)))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--wine-run", required=True)
    parser.add_argument("--setup", required=True, help="korvalin-setup.exe")
    parser.add_argument("--probe", required=True, help="window_probe.exe")
    parser.add_argument("--keep-prefix", help="use this prefix and keep it (to look into a failure)")
    options = parser.parse_args()
    if "DISPLAY" not in os.environ:
        sys.exit("installer_test.py: DISPLAY is not set; run it through the X runner")
    faulthandler.dump_traceback_later(float(os.environ.get("KORVALIN_HANG_REPORT", "840")), exit=True)
    # A Windows that is not German: the system's buttons in English, the setup's own texts German.
    os.environ["LC_ALL"] = "C.UTF-8"
    scratch = None
    if options.keep_prefix:
        prefix = os.path.abspath(options.keep_prefix)
    else:
        scratch = tempfile.mkdtemp(prefix="korvalin-installer-")
        prefix = os.path.join(scratch, "prefix")
    wine = Wine(options, prefix)
    installed = Installed(wine)
    report = Report()
    try:
        for group in (silent_cases, files_that_stay, interactive_cases):
            try:
                group(options, wine, installed, report)
            except (TimeoutError, subprocess.TimeoutExpired) as error:
                report.failures += 1
                print(f"not ok - {group.__name__}: {error}", flush=True)
                # What the group left open (a setup's dialog, a program) would stand in the next
                # one's way: everything in the prefix ends.
                subprocess.run(["wineserver", "-k"], env=dict(os.environ, WINEPREFIX=prefix), check=False,
                               timeout=DEADLINE, capture_output=True)
    finally:
        if scratch:
            try:
                subprocess.run(["wineserver", "-k"], env=dict(os.environ, WINEPREFIX=prefix), check=False,
                               timeout=DEADLINE, capture_output=True)
            except subprocess.TimeoutExpired:
                print("# wineserver -k did not end", flush=True)
            shutil.rmtree(scratch, ignore_errors=True)
    print(f"{report.failures} failed" if report.failures else "all passed")
    return 1 if report.failures else 0


if __name__ == "__main__":
    sys.exit(main())

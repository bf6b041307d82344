#!/usr/bin/env python3
"""korvalin.exe on one screen size at several scales (wine's LogPixels): the window lies within the
work area, every text fits its control, the direction items stay inside their frame, Tab reaches
every control and each focused control is shown whole inside the client area (scrolled to where the
window is smaller than its content), and the wheel scrolls a window that has a vertical bar.

    screens_test.py --wine-run scripts/wine-run.sh --prefix build-windows/wine-prefix-screens \
        --exe build-windows/win32/korvalin.exe --probe build-windows/tests/win32/window_probe.exe \
        --dpi 96 120 144 192 [--taskbar HEIGHT] [--screenshots DIRECTORY]

DISPLAY must name an X display with a window manager (the X runner starts both, with the screen
size under test). The prefix is the test's own: its scale is changed here for each run.
"""

import argparse
import ctypes
import ctypes.util
import json
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_test import DEADLINE, visible_window, wait_for, xdotool  # noqa: E402

# Every control Tab stops at once the total fields are shown; the direction items count as one.
TAB_STOPS = {"RadioGroup1", "Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "Edit6", "BitBtn1", "BitBtn2", "BitBtn3",
             "Rges_CheckBox1", "Edit7", "Edit8", "Edit9"}


class Taskbar:
    """A panel along the screen's bottom edge, as a desktop's taskbar: a dock window that reserves
    its height (_NET_WM_STRUT_PARTIAL), so the window manager leaves it out of the work area. It
    stays while this object's connection to the display lives."""

    def __init__(self, height):
        x11 = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11"))
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x11.XDefaultRootWindow.restype = ctypes.c_ulong
        x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x11.XDisplayWidth.argtypes = x11.XDisplayHeight.argtypes = [ctypes.c_void_p, ctypes.c_int]
        x11.XCreateSimpleWindow.restype = ctypes.c_ulong
        x11.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                            ctypes.c_uint, ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong,
                                            ctypes.c_ulong]
        x11.XInternAtom.restype = ctypes.c_ulong
        x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        x11.XChangeProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong,
                                        ctypes.c_int, ctypes.c_int, ctypes.c_void_p, ctypes.c_int]
        x11.XMapWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.display = x11.XOpenDisplay(None)
        if not self.display:
            raise RuntimeError("cannot open the X display for the taskbar")
        width = x11.XDisplayWidth(self.display, 0)
        screen_height = x11.XDisplayHeight(self.display, 0)
        window = x11.XCreateSimpleWindow(self.display, x11.XDefaultRootWindow(self.display), 0,
                                         screen_height - height, width, height, 0, 0, 0x404040)
        atom = lambda name: x11.XInternAtom(self.display, name.encode(), 0)  # noqa: E731

        def cardinals(name, kind, values):
            array = (ctypes.c_ulong * len(values))(*values)  # format 32 is passed as C longs
            x11.XChangeProperty(self.display, window, atom(name), atom(kind), 32, 0, array, len(values))

        cardinals("_NET_WM_WINDOW_TYPE", "ATOM", [atom("_NET_WM_WINDOW_TYPE_DOCK")])
        cardinals("_NET_WM_STRUT", "CARDINAL", [0, 0, 0, height])
        cardinals("_NET_WM_STRUT_PARTIAL", "CARDINAL", [0, 0, 0, height, 0, 0, 0, 0, 0, 0, 0, width - 1])
        x11.XMapWindow(self.display, window)
        # The window manager places a new window by its own rule; moved once it is managed.
        x11.XMoveWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int]
        x11.XSync(self.display, 0)
        x11.XMoveWindow(self.display, window, 0, screen_height - height)
        x11.XSync(self.display, 0)
        self.window = window
        self.x11 = x11
        self.height = height


def work_area_height():
    """The work area's height the window manager announces on the root window."""
    output = subprocess.run(["xprop", "-root", "_NET_WORKAREA"], capture_output=True, text=True,
                            check=False).stdout
    values = output.split("=")[-1].replace(",", " ").split()
    return int(values[3]) if len(values) >= 4 else None


class Probe:
    """window_probe.exe kept running: one "geometry" line in, one JSON line out."""

    def __init__(self, options):
        self.process = subprocess.Popen([options.wine_run, options.prefix, options.probe], stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, text=True, encoding="utf-8")

    def geometry(self):
        self.process.stdin.write("geometry\n")
        self.process.stdin.flush()
        return json.loads(self.process.stdout.readline())

    def close(self):
        self.process.stdin.close()
        self.process.wait()


class Report:
    def __init__(self):
        self.failures = 0

    def check(self, name, passed, details=""):
        if passed:
            print(f"ok - {name}")
        else:
            self.failures += 1
            print(f"not ok - {name}" + (f"\n    {details}" if details else ""))


def x_frame(window):
    """The window's outer edge on the screen as the user sees it: the window manager's frame."""
    output = subprocess.run(["xwininfo", "-frame", "-id", window], capture_output=True, text=True,
                            check=True).stdout
    values = {}
    for line in output.splitlines():
        key, _, value = line.strip().partition(":")
        if key in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"):
            values[key] = int(value)
    left, top = values["Absolute upper-left X"], values["Absolute upper-left Y"]
    return [left, top, left + values["Width"], top + values["Height"]]


def inside(inner, outer):
    return inner[0] >= outer[0] and inner[1] >= outer[1] and inner[2] <= outer[2] and inner[3] <= outer[3]


def set_scale(options, dpi):
    """Sets the prefix's scale (wine's LogPixels) for the programs started next."""
    subprocess.run([options.wine_run, options.prefix, "reg", "add", r"HKCU\Control Panel\Desktop", "/v",
                    "LogPixels", "/t", "REG_DWORD", "/d", str(dpi), "/f"], capture_output=True, check=True,
                   timeout=DEADLINE)
    # Wine takes the scale when its server starts: wait until this prefix's server has ended.
    subprocess.run(["wineserver", "-w"], env=dict(os.environ, WINEPREFIX=os.path.abspath(options.prefix)),
                   check=False, timeout=DEADLINE)


def one_scale(options, dpi, report):
    set_scale(options, dpi)
    process = subprocess.Popen([options.wine_run, options.prefix, options.exe], stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    probe = Probe(options)
    try:
        window = wait_for("the main window", lambda: visible_window("KorvalinUmwandlung"))
        xdotool("windowactivate", "--sync", window)
        wait_for("the main window to be active", lambda: xdotool("getactivewindow") == window)
        shown = wait_for("the window at its place with the cursor in Rd1",
                         lambda: (lambda g: g if g["window"] and g["focus"] == "Edit1" else None)(probe.geometry()))
        label = f"{dpi} dpi"
        report.check(f"{label}: the program runs at the scale set", shown["dpi"] == dpi, f"dpi {shown['dpi']}")
        screen = [int(value) for value in xdotool("getdisplaygeometry").split()]
        if options.taskbar:
            report.check(f"{label}: the work area leaves out the taskbar", shown["work"][3] == screen[1] - options.taskbar,
                         f"work area {shown['work']}, screen {screen}")
        # The frame around the client area is the window manager's, whose title bar is not as
        # high as the one Windows would draw: the program sizes its window for the latter, the
        # window manager then fits its own frame into the work area.
        frame = x_frame(window)
        report.check(f"{label}: the window lies within the work area and the screen",
                     inside(shown["client"], shown["work"]) and inside(frame, shown["work"]) and
                     inside(frame, [0, 0, *screen]),
                     f"frame {frame}, client area {shown['client']}, work area {shown['work']}, screen {screen}")

        controls = {control["name"]: control for control in shown["controls"]}
        too_wide = [f"{name}: {control['needed']} > {control['room']}" for name, control in controls.items()
                    if control["needed"] > control["room"]]
        report.check(f"{label}: every text fits its control", not too_wide, "; ".join(too_wide))
        inner = controls["RadioGroup1"]["inner"]
        outside = [name for name in ("RadioGroup1.0", "RadioGroup1.1") if not inside(controls[name]["rect"], inner)]
        report.check(f"{label}: the direction items lie inside their frame", not outside,
                     f"inside the frame {inner}, " + ", ".join(f"{name} {controls[name]['rect']}" for name in outside))

        if options.screenshots:
            subprocess.run(["import", "-window", "root", os.path.join(options.screenshots, f"start-{dpi}dpi.png")],
                           check=False)

        # Tab through the window, showing the total fields on the way (Space on the check box);
        # each control the focus comes to must stand whole inside the client area.
        reached = set()
        hidden = []
        total_shown = False
        for _ in range(2 * len(TAB_STOPS)):
            now = probe.geometry()
            focus = now["focus"]
            name = focus.split(".")[0]
            reached.add(name)
            if focus in controls:
                rect = next(control["rect"] for control in now["controls"] if control["name"] == focus)
                if not inside(rect, now["client"]):
                    hidden.append(f"{focus} {rect} outside {now['client']}")
            if name == "Rges_CheckBox1" and not total_shown:
                xdotool("key", "--clearmodifiers", "space")
                wait_for("the total fields", lambda: next(c["visible"] for c in probe.geometry()["controls"]
                                                          if c["name"] == "Edit9"))
                total_shown = True
            if reached >= TAB_STOPS and name == "RadioGroup1":
                break  # round and back at the start, scrolled up again
            before = focus
            xdotool("key", "--clearmodifiers", "Tab")
            wait_for("the focus to move on", lambda: probe.geometry()["focus"] != before)
        report.check(f"{label}: Tab reaches every control", reached >= TAB_STOPS, f"missing {TAB_STOPS - reached}")
        report.check(f"{label}: each control Tab comes to is shown whole", not hidden, "; ".join(hidden))

        # Where the window is lower than its content, the wheel scrolls it.
        now = probe.geometry()
        picture = next(control["rect"] for control in now["controls"] if control["name"] == "Image1")
        if picture[1] < now["client"][1] or next(c["rect"][3] for c in now["controls"]
                                                 if c["name"] == "BitBtn2") > now["client"][3]:
            client = now["client"]
            xdotool("mousemove", str((client[0] + client[2]) // 2), str((client[1] + client[3]) // 2), "click",
                    "5" if picture[1] >= now["client"][1] else "4")
            try:
                wait_for("the wheel to scroll", lambda: next(c["rect"] for c in probe.geometry()["controls"]
                                                             if c["name"] == "Image1") != picture, deadline=10)
                scrolled = True
            except TimeoutError:
                scrolled = False
            report.check(f"{label}: the wheel scrolls the window", scrolled,
                         f"picture {picture}, client area {now['client']}, focus {now['focus']}")

        if options.screenshots:
            # Scrolled to the buttons: Tab to "Berechnen".
            xdotool("key", "--clearmodifiers", *(["Tab"] * 8))
            wait_for("the focus on Berechnen", lambda: probe.geometry()["focus"] == "BitBtn2")
            subprocess.run(["import", "-window", "root", os.path.join(options.screenshots, f"buttons-{dpi}dpi.png")],
                           check=False)
        xdotool("key", "--clearmodifiers", "alt+F4")
        wait_for("the program to end", lambda: process.poll() is not None)
    finally:
        probe.close()
        if process.poll() is None:
            process.kill()
            process.wait()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--wine-run", required=True)
    parser.add_argument("--prefix", required=True, help="a prefix of this test's own: its scale is changed")
    parser.add_argument("--exe", required=True)
    parser.add_argument("--probe", required=True, help="window_probe.exe")
    parser.add_argument("--dpi", type=int, nargs="+", required=True)
    parser.add_argument("--screenshots", help="a directory for screenshots of each scale")
    parser.add_argument("--taskbar", type=int, default=0, help="the height of a taskbar along the bottom edge")
    options = parser.parse_args()
    if "DISPLAY" not in os.environ:
        sys.exit("screens_test.py: DISPLAY is not set; run it through the X runner")
    report = Report()
    if options.taskbar:
        taskbar = Taskbar(options.taskbar)  # kept for the whole run
        screen_height = int(xdotool("getdisplaygeometry").split()[1])
        wait_for("the window manager to leave the taskbar out of the work area",
                 lambda: work_area_height() == screen_height - options.taskbar)
        wait_for("the taskbar at the bottom edge",
                 lambda: x_frame(str(taskbar.window))[1] == screen_height - options.taskbar)
    for dpi in options.dpi:
        try:
            one_scale(options, dpi, report)
        except TimeoutError as error:
            report.failures += 1
            print(f"not ok - {dpi} dpi: {error}")
    print(f"{report.failures} failed" if report.failures else "all passed")
    return 1 if report.failures else 0


if __name__ == "__main__":
    sys.exit(main())

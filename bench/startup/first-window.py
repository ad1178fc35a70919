#!/usr/bin/python3
"""Time from starting the program to its first window painted, on the X server in $DISPLAY.

Run under xvfb-run: bench/startup/first-window.py [--runs N] [--reference TRIVIAL] PROGRAM ...
Each program gets a fresh home; the first start there installs the place files and is not
counted, the next N starts (the second-start case) are. Two instants are taken: the first window
mapped (MapNotify on the root window) and its first paint, the first drawing into the screen
after that map (the DAMAGE extension on the root window, which reports drawing into any window
on it). Prints the median and the range of both; the ratios to the reference are of the paint.

The reference, a bare Qt window (bench/startup/TrivialWindow.cpp, built as
build/bench/startup/trivial_window, the default), takes its turn among the programs, so that
each program's median can be given as a ratio to it from the same run.
"""
import argparse
import ctypes
import ctypes.util
import os
import select
import signal
import statistics
import subprocess
import tempfile
import time

MAP_NOTIFY = 19
SUBSTRUCTURE_NOTIFY_MASK = 1 << 19
DAMAGE_REPORT_NON_EMPTY = 3

x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
x11.XPending.argtypes = [ctypes.c_void_p]
x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
x11.XFlush.argtypes = [ctypes.c_void_p]
x11.XConnectionNumber.argtypes = [ctypes.c_void_p]

xdamage = ctypes.CDLL(ctypes.util.find_library("Xdamage") or "libXdamage.so.1")
xdamage.XDamageQueryExtension.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int),
                                          ctypes.POINTER(ctypes.c_int)]
xdamage.XDamageCreate.restype = ctypes.c_ulong
xdamage.XDamageCreate.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int]
xdamage.XDamageSubtract.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong,
                                    ctypes.c_ulong]


class Screen:
    """The display, watched for windows mapped and for drawing anywhere on it."""

    def __init__(self):
        self.display = x11.XOpenDisplay(None)
        if not self.display:
            raise SystemExit("no X display: run under xvfb-run")
        base, error = ctypes.c_int(), ctypes.c_int()
        if not xdamage.XDamageQueryExtension(self.display, ctypes.byref(base),
                                             ctypes.byref(error)):
            raise SystemExit("the X server has no DAMAGE extension")
        self.damage_notify = base.value
        root = x11.XDefaultRootWindow(self.display)
        x11.XSelectInput(self.display, root, SUBSTRUCTURE_NOTIFY_MASK)
        self.damage = xdamage.XDamageCreate(self.display, root, DAMAGE_REPORT_NON_EMPTY)
        x11.XFlush(self.display)

    def first_window(self, program, env):
        """Seconds from exec to the first MapNotify, and to the first drawing after it."""
        display = self.display
        event = ctypes.create_string_buffer(192)  # larger than any XEvent
        while x11.XPending(display):
            x11.XNextEvent(display, event)
        xdamage.XDamageSubtract(display, self.damage, 0, 0)
        x11.XFlush(display)
        start = time.monotonic()
        child = subprocess.Popen([program], env=env, stdout=subprocess.DEVNULL,
                                 stderr=subprocess.DEVNULL)
        fd = x11.XConnectionNumber(display)
        mapped = painted = None
        while painted is None and time.monotonic() - start < 30:
            while x11.XPending(display):
                x11.XNextEvent(display, event)
                kind = ctypes.c_int.from_buffer(event).value
                if kind == MAP_NOTIFY and mapped is None:
                    mapped = time.monotonic() - start
                elif kind == self.damage_notify:
                    # Reported once until subtracted: each drawing after this one reports again.
                    xdamage.XDamageSubtract(display, self.damage, 0, 0)
                    x11.XFlush(display)
                    if mapped is not None:
                        painted = time.monotonic() - start
                        break
            else:
                select.select([fd], [], [], 0.002)
        child.send_signal(signal.SIGTERM)
        child.wait(timeout=30)
        return mapped, painted


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=10)
    parser.add_argument("--reference", default=os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "../../build/bench/startup/trivial_window"),
        help="the bare window every program is compared with; '' for none")
    parser.add_argument("programs", nargs="+")
    args = parser.parse_args()
    reference = os.path.normpath(args.reference) if args.reference else None
    if reference and not os.access(reference, os.X_OK):
        raise SystemExit(f"no reference program {reference}: build trivial_window, "
                         "or pass --reference ''")
    programs = ([reference] if reference else []) + args.programs
    screen = Screen()
    homes = {p: tempfile.mkdtemp(prefix="first-window-") for p in programs}
    envs = {}
    for program, home in homes.items():
        env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=home + "/config",
                   XDG_DATA_HOME=home + "/data", XDG_CACHE_HOME=home + "/cache",
                   XDG_RUNTIME_DIR=home + "/run")
        os.makedirs(home + "/run", mode=0o700)
        envs[program] = env
        screen.first_window(program, env)  # installs the place files
    maps = {p: [] for p in programs}
    paints = {p: [] for p in programs}
    # Interleaved, so that all see the same machine load.
    for _ in range(args.runs):
        for program in programs:
            mapped, painted = screen.first_window(program, envs[program])
            if mapped is not None:
                maps[program].append(mapped)
            if painted is not None:
                paints[program].append(painted)
    medians = {}
    for program in programs:
        m, t = maps[program], paints[program]
        if not t:
            print(f"{program}: no window painted within 30 s")
            continue
        medians[program] = statistics.median(t)
        print(f"{program}: first paint median {medians[program] * 1000:.0f} ms, "
              f"range {min(t) * 1000:.0f}-{max(t) * 1000:.0f} ms; mapped median "
              f"{statistics.median(m) * 1000:.0f} ms, range {min(m) * 1000:.0f}-"
              f"{max(m) * 1000:.0f} ms over {len(t)} second starts")
    if reference in medians:
        for program in args.programs:
            if program in medians:
                print(f"{program}: first paint {medians[program] / medians[reference]:.2f}x "
                      "the bare window's")
    print(f"load average {' '.join(f'{x:.1f}' for x in os.getloadavg())} at the end")


if __name__ == "__main__":
    main()

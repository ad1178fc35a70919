#!/usr/bin/python3
"""Time from starting the program to its first mapped window, on the X server in $DISPLAY.

Run under xvfb-run: bench/startup/first-window.py [--runs N] [--reference TRIVIAL] PROGRAM ...
Each program gets a fresh home; the first start there installs the place files and is not
counted, the next N starts (the second-start case) are. Prints the median and the range.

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


def first_window(display, program, env):
    """Seconds from exec to the first MapNotify on the root window."""
    event = ctypes.create_string_buffer(192)  # larger than any XEvent
    while x11.XPending(display):
        x11.XNextEvent(display, event)
    start = time.monotonic()
    child = subprocess.Popen([program], env=env, stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL)
    fd = x11.XConnectionNumber(display)
    elapsed = None
    while elapsed is None and time.monotonic() - start < 30:
        while x11.XPending(display):
            x11.XNextEvent(display, event)
            if ctypes.c_int.from_buffer(event).value == MAP_NOTIFY:
                elapsed = time.monotonic() - start
                break
        else:
            select.select([fd], [], [], 0.005)
    child.send_signal(signal.SIGTERM)
    child.wait(timeout=30)
    return elapsed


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
    display = x11.XOpenDisplay(None)
    if not display:
        raise SystemExit("no X display: run under xvfb-run")
    x11.XSelectInput(display, x11.XDefaultRootWindow(display), SUBSTRUCTURE_NOTIFY_MASK)
    x11.XFlush(display)
    homes = {p: tempfile.mkdtemp(prefix="first-window-") for p in programs}
    envs = {}
    for program, home in homes.items():
        env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=home + "/config",
                   XDG_DATA_HOME=home + "/data", XDG_CACHE_HOME=home + "/cache",
                   XDG_RUNTIME_DIR=home + "/run")
        os.makedirs(home + "/run", mode=0o700)
        envs[program] = env
        first_window(display, program, env)  # installs the place files
    times = {p: [] for p in programs}
    # Interleaved, so that all see the same machine load.
    for _ in range(args.runs):
        for program in programs:
            times[program].append(first_window(display, program, envs[program]))
    medians = {}
    for program in programs:
        t = [x for x in times[program] if x is not None]
        if not t:
            print(f"{program}: no window within 30 s")
            continue
        medians[program] = statistics.median(t)
        print(f"{program}: median {medians[program] * 1000:.0f} ms, "
              f"range {min(t) * 1000:.0f}-{max(t) * 1000:.0f} ms over {len(t)} second starts")
    if reference in medians:
        for program in args.programs:
            if program in medians:
                print(f"{program}: {medians[program] / medians[reference]:.2f}x the bare window")
    print(f"load average {' '.join(f'{x:.1f}' for x in os.getloadavg())} at the end")


if __name__ == "__main__":
    main()

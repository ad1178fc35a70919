"""What the generators under tools/ share: a --help that prints what a generator makes and what
it needs (its own docstring), and, in place of a traceback, a message that names whatever it
needs and lacks (a Python module, a program, an input file) with the Debian package that
brings it.

A generator calls start() before it imports anything outside Python's standard library:

    sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    import generator

    generator.start(__doc__, modules=[("numpy", "python3-numpy")])
    import numpy as np
"""

import argparse
import importlib
import os
import shutil
import sys


def start(doc, arguments=(), modules=(), programs=(), files=()):
    """Reads the command line, then checks what the generator needs; returns the arguments.

    arguments: (name, help) pairs, a name "--flag" for an option without a value and any other
               name for an optional positional argument
    modules:   (Python module, Debian package) pairs
    programs:  (program, Debian package) pairs
    files:     (path, Debian package) pairs of input files or folders
    """
    parser = argparse.ArgumentParser(
        description=doc, formatter_class=argparse.RawDescriptionHelpFormatter)
    for name, text in arguments:
        if name.startswith("--"):
            parser.add_argument(name, action="store_true", help=text)
        else:
            parser.add_argument(name, nargs="?", help=text)
    args = parser.parse_args()

    missing = []
    for module, package in modules:
        try:
            importlib.import_module(module)
        except ImportError:
            missing.append(("the Python module " + module, package))
    for program, package in programs:
        if shutil.which(program) is None:
            missing.append(("the program " + program, package))
    for path, package in files:
        if not os.path.exists(path):
            missing.append((str(path), package))
    if missing:
        lines = [parser.prog + ": cannot run, it lacks:"]
        lines += ["  %s (Debian package %s)" % item for item in missing]
        packages = " ".join(sorted({package for _, package in missing}))
        lines.append("Install them with:  sudo apt-get install " + packages)
        sys.exit("\n".join(lines))
    return args

#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Read a project into NumPy and plot one signal: plot_signal.py [PROJECT.kvx [SIGNAL [OUT.png]]].

Without a project the program's demo project is used. Prints the signal's edges and
frequency; draws it with matplotlib (Debian: sudo apt install python3-matplotlib) into
OUT.png (default signal.png), or says how to get matplotlib when it is missing.
"""
import sys

import numpy as np

import korvix


def main(argv):
    project = korvix.Project.load(argv[1]) if len(argv) > 1 else korvix.Project.new()
    name = argv[2] if len(argv) > 2 else "A0"
    out = argv[3] if len(argv) > 3 else "signal.png"
    capture = project.capture
    levels = capture.signal(name)  # one bool per sample (a compressed capture is expanded)
    period = capture.sample_period or 1.0  # an external clock counts samples
    t = np.arange(levels.size) * period
    rising = np.flatnonzero(~levels[:-1] & levels[1:]) + 1
    print(f"{name}: {levels.size} samples at {capture.rate}, {rising.size} rising edges, high {levels.mean():.0%} of the time")
    if rising.size > 1:
        print(f"{name}: {1.0 / (np.diff(rising).mean() * period):.6g} Hz")
    try:
        import matplotlib

        matplotlib.use("Agg")  # a file, also without a display
        import matplotlib.pyplot as plt
    except ImportError:
        print("matplotlib is not installed; on Debian: sudo apt install python3-matplotlib")
        return 0
    fig, ax = plt.subplots(figsize=(10, 2.5))
    ax.step(t * 1e6, levels.astype(int), where="post")
    ax.axvline(capture.trigger_sample * period * 1e6, color="red", linewidth=0.8)
    ax.set(xlabel="µs" if capture.sample_period else "samples", ylabel=name, yticks=[0, 1])
    fig.tight_layout()
    fig.savefig(out)
    print("plotted into", out)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

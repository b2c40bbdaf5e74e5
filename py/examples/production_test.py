#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A production test: capture the board's SPI traffic and check the bytes its firmware sends.

Runs against the instrument emulator's test bench (SPI mode 0 on A2 SCLK, A3 CS, A4 MOSI,
A5 MISO; MOSI counts up, MISO answers 255 - MOSI). Leave out emulate= to test a real board.
Exit status 0 when every capture passes, 1 otherwise.
"""
import sys

import korvix


def frames(capture, data):
    """The bytes of one SPI data line; a frame the capture's end cut ("0x3?") is left out."""
    boxes = capture.decode("spi", clk="A2", cs="A3", data=data)
    if boxes and boxes[-1].text.endswith("?"):
        boxes.pop()
    return [int(a.text, 16) for a in boxes]


def check(capture):
    """The problems found in one capture (none when it passes)."""
    mosi = frames(capture, "A4")
    miso = frames(capture, "A5")
    problems = []
    if len(mosi) < 4:
        problems.append(f"only {len(mosi)} SPI frames")
    problems += [f"MOSI {a:#04x} then {b:#04x}" for a, b in zip(mosi, mosi[1:]) if b != (a + 1) % 256]
    if miso != [255 - m for m in mosi]:
        problems.append(f"MISO {miso} answers MOSI {mosi}")
    return mosi, problems


def main():
    failed = 0
    # Triggered where chip select falls, with 1 % before it: every capture starts between
    # frames, so no frame is cut at its start.
    run = korvix.capture(emulate="bench", rate="12 MS/s", mode="normal", trigger="falling:A3", pretrigger=1,
                         count=3, timeout=10)
    for n, capture in enumerate(run, 1):
        mosi, problems = check(capture)
        print(f"capture {n}: MOSI {' '.join(f'{b:02X}' for b in mosi)}: {'FAIL' if problems else 'PASS'}")
        for p in problems:
            print("   ", p)
        failed += bool(problems)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Convert a folder of projects to value change dumps: folder_to_vcd.py FOLDER [OUT_FOLDER].

Each NAME.kvx becomes NAME.vcd (one wire per signal under its name; export(..., vectors=True)
adds a vector per bus) in OUT_FOLDER (default: FOLDER). A project the program refuses is reported with its message;
the exit status is then 1.
"""
import pathlib
import sys

import korvix


def main(argv):
    if len(argv) < 2:
        print(__doc__.strip().splitlines()[0], file=sys.stderr)
        return 2
    folder = pathlib.Path(argv[1])
    out = pathlib.Path(argv[2]) if len(argv) > 2 else folder
    out.mkdir(parents=True, exist_ok=True)
    refused = 0
    for path in sorted(folder.glob("*.kvx")):
        try:
            korvix.Project.load(path).export(out / (path.stem + ".vcd"))
            print(f"{path.name} -> {path.stem}.vcd")
        except korvix.Error as e:
            print(f"{path.name}: {e}", file=sys.stderr)
            refused += 1
    return 1 if refused else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

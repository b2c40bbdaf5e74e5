# SPDX-License-Identifier: GPL-3.0-or-later
"""What korvix.capture says when the instrument is missing, refuses a setting or is lost.

Each case in a process of its own: a process keeps the instrument backend it started with.
"""
import os
import subprocess
import sys
import unittest

SCRIPT = """
import korvix, sys
try:
    captures = list(korvix.capture({args}))
    print("captures", len(captures), all(c.sample_count == 2048 for c in captures))
except korvix.Error as e:
    print(type(e).__name__, e)
"""


def start(args, backend=None):
    env = dict(os.environ)
    env.pop("PROBELINK_BACKEND", None)
    if backend is not None:
        env["PROBELINK_BACKEND"] = backend
    return subprocess.Popen([sys.executable, "-c", SCRIPT.format(args=args)], env=env, stdout=subprocess.PIPE,
                            stderr=subprocess.STDOUT, text=True)


class Instrument(unittest.TestCase):
    def test_each_failure_raises_with_the_programs_message(self):
        cases = [
            ("mode='force'", "none", "InstrumentError Can't find hardware!"),
            ("mode='force', demo=True, count=2", "none", "captures 2 True"),
            # The first register write is not acknowledged: the configuration is refused.
            ("emulate='counter,instant,dropack=2', mode='force', count=2", None,
             "InstrumentError Set Sample Rate Error!"),
            # Pulled out during the captures and never back.
            ("emulate='counter,instant,unplug=160', mode='auto', count=100, timeout=1", None,
             "InstrumentError the instrument was lost and is not back"),
        ]
        # Side by side, each in its own process.
        runs = [(args, said, start(args, backend)) for args, backend, said in cases]
        for args, said, process in runs:
            with self.subTest(args):
                out, _ = process.communicate(timeout=60)
                self.assertIn(said, out)


if __name__ == "__main__":
    unittest.main()

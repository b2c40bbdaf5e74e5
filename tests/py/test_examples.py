# SPDX-License-Identifier: GPL-3.0-or-later
"""The worked examples of the module's README run as written."""
import os
import subprocess
import sys

from helpers import FolderTest, cli

EXAMPLES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "py", "examples")


def run(folder, name, *args):
    # Each in a process of its own: a process keeps the instrument backend it started with.
    return subprocess.run([sys.executable, os.path.join(EXAMPLES, name), *map(str, args)], cwd=folder,
                          capture_output=True, text=True, timeout=60, check=False)


class Examples(FolderTest):
    def test_production_test_passes_on_the_emulators_bench(self):
        done = run(self.folder, "production_test.py")
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        self.assertEqual(done.stdout.count(": PASS"), 3, done.stdout)

    def test_plot_signal_reads_the_signal(self):
        cli("new", self.path("demo.kvx"))
        done = run(self.folder, "plot_signal.py", "demo.kvx", "ACLK", "aclk.png")
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertIn("ACLK: 2048 samples at 800 KS/s", done.stdout)
        self.assertTrue("plotted into aclk.png" in done.stdout or "apt install python3-matplotlib" in done.stdout)

    def test_folder_to_vcd_converts_each_project_and_names_the_refused(self):
        os.mkdir(self.path("in"))
        cli("new", self.path("in/one.kvx"))
        cli("new", self.path("in/two.kvx"))
        with open(self.path("in/bad.kvx"), "wb") as f:
            f.write(b"KVX")
        done = run(self.folder, "folder_to_vcd.py", "in", "out")
        self.assertEqual(done.returncode, 1)
        self.assertIn("bad.kvx: This file is Invalid! Can't open it!", done.stderr)
        cli("export", self.path("in/one.kvx"), self.path("one.vcd"))
        self.assertEqual(self.read("out/one.vcd"), self.read("one.vcd"))
        self.assertEqual(sorted(os.listdir(self.path("out"))), ["one.vcd", "two.vcd"])

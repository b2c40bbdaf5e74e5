# SPDX-License-Identifier: GPL-3.0-or-later
"""Shared pieces of the module's tests: a private folder and korvix-cli."""
import os
import subprocess
import tempfile
import unittest

CLI = os.environ.get("KORVIX_CLI", "korvix-cli")


def cli(*args, check=True):
    """Runs korvix-cli and returns its standard output (bytes)."""
    done = subprocess.run([CLI, *map(str, args)], capture_output=True, check=False)
    if check and done.returncode != 0:
        raise AssertionError(f"korvix-cli {' '.join(map(str, args))}: {done.returncode}\n{done.stderr.decode()}")
    return done.stdout


class FolderTest(unittest.TestCase):
    """Each test in a folder of its own, removed afterwards."""

    def setUp(self):
        self._folder = tempfile.TemporaryDirectory(prefix="korvix-py-")
        self.folder = self._folder.name

    def tearDown(self):
        self._folder.cleanup()

    def path(self, name):
        return os.path.join(self.folder, name)

    def read(self, name):
        with open(self.path(name), "rb") as f:
            return f.read()

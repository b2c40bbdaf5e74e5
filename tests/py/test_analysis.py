# SPDX-License-Identifier: GPL-3.0-or-later
"""capture.find and capture.stats count as korvix-cli find and stats do."""
import json
import os
import tempfile
import unittest

import korvix
from helpers import cli


class Analysis(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls._folder = tempfile.TemporaryDirectory(prefix="korvix-py-")
        cls.path = os.path.join(cls._folder.name, "bench.kvx")
        cli("capture", "--emulate=bench,instant", "--mode", "normal", "--trigger", "rising:A0", "--output", cls.path)
        cls.capture = korvix.Project.load(cls.path).capture

    @classmethod
    def tearDownClass(cls):
        cls._folder.cleanup()

    def test_find_lists_the_places_the_command_line_lists(self):
        for trigger, args in ((None, ()), ("rising:A0", ("--trigger", "rising:A0")),
                              (("falling", "B0"), ("--trigger", "falling:B0")), ("either:4", ("--trigger", "either:4"))):
            with self.subTest(trigger):
                expected = [tuple(map(int, line.split())) for line in cli("find", self.path, *args).decode().splitlines()]
                self.assertEqual(self.capture.find(trigger), expected)
                self.assertTrue(expected)

    def test_stats_equal_the_command_lines_figures(self):
        cases = [
            (dict(signal="ACLK"), ("--signal", "ACLK")),
            (dict(signal=2, start="T", end=1800), ("--signal", "2", "--from", "T", "--to", "1800")),
            (dict(bus="NewBus1", start=100, end="M2"), ("--bus", "NewBus1", "--from", "100", "--to", "M2")),
        ]
        for options, args in cases:
            with self.subTest(args):
                got = self.capture.stats(**options)
                want = json.loads(cli("stats", self.path, *args, "--json"))
                self.assertEqual((got["start"], got["end"], got["edges"]), (want["from"], want["to"], want["edges"]))
                self.assertEqual(got["sample_period"], want["samplePeriod"])
                for key in ("high", "low", "widths", "periods", "duty"):
                    for field in ("count", "min", "mean", "max", "stddev"):
                        self.assertAlmostEqual(got[key][field], want[key][field], places=9, msg=(key, field))

    def test_wrong_arguments_raise_with_messages(self):
        cases = [
            (TypeError, lambda: self.capture.stats(), "stats takes signal= or bus=, one of them"),
            (ValueError, lambda: self.capture.stats(bus="Nope"), "bus takes the name of one of the project's buses ('NewBus1'), not 'Nope'"),
            (ValueError, lambda: self.capture.stats(signal="A0", start="M7"), "start takes a sample number, a mark's name or 'T', not 'M7'"),
            (ValueError, lambda: self.capture.find("up:A0"), "trigger takes 'TYPE:SIGNAL'"),
        ]
        for error, call, message in cases:
            with self.subTest(message), self.assertRaises(error) as caught:
                call()
            self.assertIn(message, str(caught.exception))


if __name__ == "__main__":
    unittest.main()

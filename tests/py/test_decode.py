# SPDX-License-Identifier: GPL-3.0-or-later
"""capture.decode gives the boxes korvix-cli decode prints for the same project."""
import os
import tempfile
import unittest

import korvix
from helpers import cli


def cli_boxes(path, *args):
    rows = []
    for line in cli("decode", path, *args).decode().splitlines():
        first, end, text = line.split(" ", 2)
        rows.append((int(first), int(end), text))
    return rows


class Decode(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls._folder = tempfile.TemporaryDirectory(prefix="korvix-py-")
        # The emulator's test bench, captured by the command line: I2C and RS232 at
        # 800 KS/s, SPI at 12 MS/s.
        cls.slow = os.path.join(cls._folder.name, "slow.kvx")
        cls.fast = os.path.join(cls._folder.name, "fast.kvx")
        cli("capture", "--emulate=bench,instant", "--mode", "force", "--output", cls.slow)
        cli("capture", "--emulate=bench,instant", "--mode", "force", "--rate", "12 MS/s", "--output", cls.fast)

    @classmethod
    def tearDownClass(cls):
        cls._folder.cleanup()

    def test_every_decoder_equals_the_command_line(self):
        cases = [
            ("slow", ("i2c",), dict(scl="A0", sda="A1"), ("--i2c", "A0,A1")),
            ("slow", ("i2c",), dict(scl=2, sda="a1", format="dec"), ("--i2c", "A0,A1", "--format", "dec")),
            ("slow", ("rs232",), dict(signal="B0"), ("--rs232", "B0")),
            ("slow", ("rs232",), dict(signal="B0", baud=19200, bits=7, parity="even", stop=2, msb_first=True),
             ("--rs232", "B0", "--baud", "19200", "--bits", "7", "--parity", "even", "--stop", "2", "--msb-first")),
            ("fast", ("spi",), dict(clk="A2", cs="A3", data="A4"), ("--spi", "A2,A3,A4")),
            ("fast", ("spi",), dict(clk="A2", cs="A3", data="A5", mode=1, bits=4, lsb_first=True, cs_active_high=True),
             ("--spi", "A2,A3,A5", "--mode", "1", "--bits", "4", "--lsb-first", "--cs-active-high")),
        ]
        projects = {"slow": korvix.Project.load(self.slow), "fast": korvix.Project.load(self.fast)}
        for which, protocol, options, args in cases:
            with self.subTest(args):
                path = self.slow if which == "slow" else self.fast
                got = [tuple(a) for a in projects[which].capture.decode(*protocol, **options)]
                self.assertEqual(got, cli_boxes(path, *args))
        # The bench's traffic is there: the I2C address, the SPI frames counting up, a character.
        i2c = [a.text for a in projects["slow"].capture.decode("i2c", scl="A0", sda="A1")]
        self.assertIn("0x50h", i2c)
        boxes = projects["fast"].capture.decode("spi", clk="A2", cs="A3", data="A4")
        # Frames the capture's ends cut read "0x3?".
        mosi = [int(a.text, 16) for a in boxes if not a.text.endswith("?")]
        self.assertGreaterEqual(len(mosi), 4)
        self.assertEqual([(b - a) % 256 for a, b in zip(mosi, mosi[1:])], [1] * (len(mosi) - 1))
        rs232 = [a.text for a in projects["slow"].decode("rs232", signal="B0")]
        self.assertEqual(rs232[:2], ["S", "0x69"])  # the 'i' of "Korvix\r\n"

    def test_wrong_decoder_arguments_raise_with_messages(self):
        c = korvix.Project.load(self.slow).capture
        cases = [
            (ValueError, lambda: c.decode("can"), "protocol takes 'i2c', 'spi' or 'rs232', not 'can'"),
            (TypeError, lambda: c.decode("i2c", scl="A0"), "decode('i2c') needs sda=SIGNAL"),
            (TypeError, lambda: c.decode("i2c", scl="A0", sda="A1", baud=9600), "decode('i2c') takes scl, sda, format, not 'baud'"),
            (ValueError, lambda: c.decode("i2c", scl="A0", sda="A99"), "sda takes a signal name"),
            (ValueError, lambda: c.decode("spi", clk="A2", cs="A3", data="A4", bits=17), "bits takes an integer from 4 to 16, not '17'"),
            (ValueError, lambda: c.decode("rs232", signal="B0", baud=1000), "baud takes one of 110, 300"),
            (ValueError, lambda: c.decode("rs232", signal="B0", parity="mark"), "parity takes 'none', 'odd' or 'even', not 'mark'"),
        ]
        for error, call, message in cases:
            with self.subTest(message), self.assertRaises(error) as caught:
                call()
            self.assertIn(message, str(caught.exception))


if __name__ == "__main__":
    unittest.main()

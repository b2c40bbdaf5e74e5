# SPDX-License-Identifier: GPL-3.0-or-later
"""Projects from Python: files as the program writes them, their objects, samples and exports."""
import pathlib

import numpy as np

import korvix
from helpers import FolderTest, cli

MASK = (1 << 34) - 1


class ProjectFiles(FolderTest):
    def test_new_and_load_save_write_the_bytes_of_the_cpp_writer(self):
        cli("new", self.path("cli.kvx"))
        korvix.Project.new().save(self.path("new.kvx"))
        self.assertEqual(self.read("new.kvx"), self.read("cli.kvx"))
        self.assertEqual(len(self.read("new.kvx")), 17359)
        # A project changed by the program's own writer reads and writes back unchanged.
        p = korvix.Project.new()
        p.signal("A0").name = "SCL"
        p.marks = p.marks + [korvix.Mark("Edge", 1500, colour=0x0000FF)]
        p.save(self.path("changed.kvx"))
        cli("convert", self.path("changed.kvx"), self.path("converted.kvx"))
        loaded = korvix.Project.load(pathlib.Path(self.path("converted.kvx")))
        self.assertEqual(loaded.path, self.path("converted.kvx"))
        loaded.save(self.path("again.kvx"))
        self.assertEqual(self.read("again.kvx"), self.read("converted.kvx"))
        self.assertEqual(self.read("again.kvx"), self.read("changed.kvx"))
        self.assertEqual(loaded.path, self.path("again.kvx"))

    def test_refused_files_raise_with_the_programs_message(self):
        pathlib.Path(self.path("short.kvx")).write_bytes(b"KVX")
        pathlib.Path(self.path("notes.txt")).write_text("x")
        cases = [
            ("short.kvx", "This file is Invalid! Can't open it!"),
            ("notes.txt", "This is not Korvix project!"),
            ("missing.kvx", "Couldn't open file:"),
        ]
        for name, message in cases:
            with self.subTest(name), self.assertRaises(korvix.FileError) as caught:
                korvix.Project.load(self.path(name))
            self.assertIn(message, str(caught.exception))
            self.assertIsInstance(caught.exception, korvix.Error)
        with self.assertRaises(korvix.FileError) as caught:
            korvix.Project.new().save(self.path("no-folder/p.kvx"))
        self.assertIn("Couldn't save file:", str(caught.exception))


class ProjectObjects(FolderTest):
    def test_objects_read_what_the_file_holds_and_changes_are_saved(self):
        p = korvix.Project.new()
        self.assertEqual([s.default_name for s in p.signals][:4], ["ACLK", "BCLK", "A0", "B0"])
        self.assertEqual([b.name for b in p.buses], ["NewBus1"])
        self.assertEqual(len(p.buses[0].signals), 34)
        self.assertEqual([(m.name, m.position) for m in p.marks], [("M1", 1004), ("M2", 1044)])
        self.assertEqual([(m.kind, m.start, m.end) for m in p.measurements],
                         [("Interval", "T", "M1"), ("Cycles", "M1", "M2")])
        self.assertTrue(p.measurements[0].text.startswith("  Interval  T - M1 = "))
        self.assertEqual(p.settings.rate, "800 KS/s")

        p.signal("A1").name = "SDA"
        p.buses = [korvix.Bus("I2C", ["A0", "SDA"], format="dec"), korvix.Bus("Counter", [f"A{k}" for k in range(8, 16)])]
        p.marks = [korvix.Mark("Start", 10), korvix.Mark("Stop", 90)]
        p.measurements = [korvix.Measurement("Transitions", "Start", "Stop", signal="A0")]
        p.settings.rate = "12 MS/s"
        p.settings.pretrigger = 60
        p.settings.level_a = 1.65
        p.save(self.path("p.kvx"))

        q = korvix.Project.load(self.path("p.kvx"))
        self.assertEqual(q.signal(4).name, "SDA")
        self.assertEqual([(b.name, b.signals, b.format) for b in q.buses],
                         [("I2C", ["A0", "A1"], "dec"), ("Counter", [f"A{k}" for k in range(8, 16)], "hex")])
        self.assertEqual([m.name for m in q.marks], ["Start", "Stop"])
        self.assertEqual([(m.kind, m.start, m.end, m.signal) for m in q.measurements],
                         [("Transitions", "Start", "Stop", "A0")])
        self.assertEqual((q.settings.rate, q.settings.rate_index, q.settings.pretrigger), ("12 MS/s", 6, 60))
        self.assertAlmostEqual(q.settings.level_a, 1.65, places=5)
        # The file's sample table has a column for each new bus.
        header = cli("export", self.path("p.kvx"), "-").split(b"\r\n")[2]
        self.assertTrue(header.startswith(b"Sample Number,I2C,"), header)

    def test_removing_a_mark_removes_its_measurements(self):
        p = korvix.Project.new()
        p.marks = [m for m in p.marks if m.name != "M2"]
        self.assertEqual([(m.start, m.end) for m in p.measurements], [("T", "M1")])


class Samples(FolderTest):
    def test_plain_samples_signals_and_runs_agree_with_the_sample_table(self):
        p = korvix.Project.new()
        c = p.capture
        self.assertFalse(c.compressed)
        samples = c.samples
        self.assertEqual((samples.dtype, samples.shape), (np.dtype(np.uint64), (2048,)))
        np.testing.assert_array_equal(samples, c.words & MASK)
        for name, bit in (("ACLK", 0), ("A0", 2), ("B15", 33)):
            with self.subTest(name):
                levels = c.signal(name)
                self.assertEqual(levels.dtype, np.dtype(bool))
                np.testing.assert_array_equal(levels, ((samples >> bit) & 1).astype(bool))
        runs = c.runs()
        self.assertEqual(len(runs), 2048)
        np.testing.assert_array_equal(np.repeat(runs.values, runs.lengths), samples)
        # The table korvix-cli writes: its bus column is the word of all 34 signals.
        p.save(self.path("p.kvx"))
        lines = cli("export", self.path("p.kvx"), "-").decode().split("\r\n")[3:3 + 2048]
        self.assertEqual(len(lines), 2048)
        self.assertEqual([int(line.split(",")[1], 16) for line in lines], [int(v) for v in samples])

    def test_a_compressed_capture_is_read_as_runs_and_expanded_within_a_bound(self):
        p = korvix.Project.new()
        p.settings.compressed = True
        c = p.capture
        self.assertTrue(c.compressed)
        runs = c.runs()
        self.assertEqual(len(runs), 1024)
        words = c.words
        np.testing.assert_array_equal(runs.values, words[0::2] & MASK)
        np.testing.assert_array_equal(runs.lengths, (words[1::2] & 0xFFFFFFFF).astype(np.int64) + 1)
        self.assertEqual(int(runs.lengths.sum()), c.sample_count)
        np.testing.assert_array_equal(runs.starts, np.concatenate(([0], np.cumsum(runs.lengths)[:-1])))
        with self.assertRaises(korvix.Error) as caught:
            c.samples
        self.assertIn("compressed", str(caught.exception))
        with self.assertRaises(korvix.Error) as caught:
            c.expand(limit=c.sample_count - 1)
        self.assertIn(f"more than the limit of {c.sample_count - 1}", str(caught.exception))
        if c.sample_count <= korvix.EXPAND_LIMIT:
            np.testing.assert_array_equal(c.expand(), np.repeat(runs.values, runs.lengths))
            np.testing.assert_array_equal(c.signal("A0"), np.repeat((runs.values >> 2) & 1, runs.lengths).astype(bool))
        else:
            with self.assertRaises(korvix.Error):
                c.signal("A0")


class Exports(FolderTest):
    def test_exports_equal_the_command_lines(self):
        cli("new", self.path("p.kvx"))
        p = korvix.Project.load(self.path("p.kvx"))
        for name, extra in (("t.csv", ()), ("t.txt", ()), ("t.vcd", ()), ("v.vcd", ("--vectors",)), ("t.sr", ())):
            with self.subTest(name):
                cli("export", self.path("p.kvx"), self.path("cli-" + name), *extra)
                p.capture.export(self.path(name), vectors=bool(extra))
                self.assertEqual(self.read(name), self.read("cli-" + name))

    def test_wrong_export_arguments_raise(self):
        p = korvix.Project.new()
        with self.assertRaisesRegex(ValueError, r"export takes a path ending in \.csv, \.txt, \.vcd or \.sr, not '.*x\.bmp'"):
            p.export(self.path("x.bmp"))
        with self.assertRaisesRegex(ValueError, "vectors applies to .vcd files only"):
            p.export(self.path("x.csv"), vectors=True)
        with self.assertRaises(korvix.FileError):
            p.export(self.path("no-folder/x.csv"))


class WrongArguments(FolderTest):
    def test_values_outside_their_range_are_refused_with_the_value(self):
        p = korvix.Project.new()
        s = p.settings
        cases = [
            (lambda: p.signal("Q9"), "signal takes a signal name (ACLK, BCLK, A0-A15, B0-B15) or an index 0-33, not 'Q9'"),
            (lambda: p.signal(34), "not '34'"),
            (lambda: setattr(s, "rate", "900 KS/s"), "rate takes a rate text such as \"800 KS/s\" or an index 0-17, not '900 KS/s'"),
            (lambda: setattr(s, "pretrigger", 0), "pretrigger takes an integer from 1 to 100, not '0'"),
            (lambda: setattr(s, "level_b", float("nan")), "level_b takes a number from -6.0 to 6.0, not 'nan'"),
            (lambda: setattr(s, "external_clock", "XCLK"), "external_clock takes 'ACLK' or 'BCLK', not 'XCLK'"),
            (lambda: setattr(p, "buses", [korvix.Bus("B", ["A0"], order="middle")]), "Bus.order takes 'lsb' or 'msb', not 'middle'"),
            (lambda: setattr(p, "buses", [korvix.Bus("B", [])]), "bus 'B' has no signals"),
            (lambda: setattr(p, "marks", [korvix.Mark("  ", 3)]), "a mark needs a name that is not blank"),
            (lambda: setattr(p, "measurements", [korvix.Measurement("Interval", "T", "M9")]), "Measurement.end takes a mark name ('T', 'M1', 'M2'), not 'M9'"),
            (lambda: korvix.Project.load(42), "path takes a path (str or os.PathLike), not '42'"),
        ]
        for call, message in cases:
            with self.subTest(message), self.assertRaises(ValueError) as caught:
                call()
            self.assertIn(message, str(caught.exception))

    def test_help_lists_the_api(self):
        text = korvix.__doc__
        for name in ("Project.load", "capture", "decode", "export"):
            self.assertIn(name, text)
        for obj in (korvix.Project, korvix.Project.load, korvix.Capture.decode, korvix.capture, korvix.Acquisition,
                    korvix.Settings.rate, korvix.Error):
            self.assertTrue(obj.__doc__ and obj.__doc__.strip(), obj)

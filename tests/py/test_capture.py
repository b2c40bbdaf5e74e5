# SPDX-License-Identifier: GPL-3.0-or-later
"""korvix.capture: the acquisition of the program, from the emulator's counter scenario."""
import _thread
import os
import tempfile
import threading
import unittest

import numpy as np

import korvix
from helpers import cli

MASK = (1 << 34) - 1
# Every test of this process uses this one backend: a process keeps its first one.
COUNTER = "counter,instant"


def never_triggers(**options):
    # The counter's top bit does not rise within any capture.
    return korvix.capture(emulate=COUNTER, mode="normal", trigger="rising:B15", **options)


class Capture(unittest.TestCase):
    def test_captures_of_the_counter_count_up_by_one_per_sample(self):
        acquisition = korvix.capture(emulate=COUNTER, rate="800 KS/s", mode="force", pretrigger=50, count=3)
        captures = list(acquisition)
        self.assertEqual(len(captures), 3)
        self.assertEqual((acquisition.delivered, acquisition.running), (3, False))
        for c in captures:
            self.assertEqual((c.sample_count, c.trigger_sample, c.rate, c.compressed), (2048, 1024, "800 KS/s", False))
            self.assertEqual(c.sample_period, c.project.settings.sample_period)
            self.assertAlmostEqual(c.sample_period / 1.25e-6, 1, delta=0.03)
            w = c.samples
            np.testing.assert_array_equal(w[1:], (w[:-1] + np.uint64(1)) & np.uint64(MASK))
        # Each capture is a new one of the running counter.
        self.assertEqual(len({int(c.samples[0]) for c in captures}), 3)
        # Saved, a capture is the project korvix-cli capture writes, and reads back the same.
        with tempfile.TemporaryDirectory(prefix="korvix-py-") as folder:
            path = os.path.join(folder, "c.kvx")
            captures[0].save(path)
            self.assertEqual(os.path.getsize(path), 17359)
            np.testing.assert_array_equal(korvix.Project.load(path).capture.samples, captures[0].samples)

    def test_a_compressed_capture_of_the_counter_has_runs_of_one_sample(self):
        [c] = list(korvix.capture(emulate=COUNTER, mode="force", compress=True, rate=3))
        self.assertTrue(c.compressed)
        # Compression runs at 50 MS/s or slower: a faster rate is moved there.
        self.assertEqual(c.rate, "50 MS/s")
        runs = c.runs()
        self.assertEqual((len(runs), c.sample_count), (1024, 1024))
        np.testing.assert_array_equal(runs.lengths, np.ones(1024, dtype=np.int64))
        np.testing.assert_array_equal(runs.values[1:], (runs.values[:-1] + np.uint64(1)) & np.uint64(MASK))

    def test_a_capture_keeps_the_trigger_sample_the_command_line_reports(self):
        for pretrigger in (25, 10):
            with self.subTest(pretrigger):
                [c] = list(korvix.capture(emulate=COUNTER, mode="force", pretrigger=pretrigger))
                said = cli("capture", f"--emulate={COUNTER}", "--mode", "force", "--pretrigger", pretrigger).decode()
                self.assertIn(f"trigger sample {c.trigger_sample}, samples 2048", said)

    def test_a_normal_capture_triggers_at_the_chosen_edge(self):
        for trigger, before, at in (("rising:A0", False, True), (("falling", "A1"), True, False)):
            with self.subTest(trigger):
                [c] = list(korvix.capture(emulate=COUNTER, mode="normal", trigger=trigger, timeout=10))
                signal = trigger[1] if isinstance(trigger, tuple) else "A0"
                levels = c.signal(signal)
                t = c.trigger_sample
                self.assertEqual((bool(levels[t - 1]), bool(levels[t])), (before, at))
                # The place find() gives for the same condition.
                self.assertIn(t, [first for first, _ in c.find(trigger)])

    def test_captures_carry_the_starting_projects_names_and_buses(self):
        p = korvix.Project.new()
        p.signal("A0").name = "LSB"
        p.buses = [korvix.Bus("Low", ["A0", "A1"])]
        [c] = list(korvix.capture(emulate=COUNTER, mode="force", project=p, trigger="rising:LSB"))
        self.assertEqual(c.project.signal(2).name, "LSB")
        self.assertEqual([b.name for b in c.project.buses], ["Low"])

    def test_a_keyboard_interrupt_stops_the_acquisition(self):
        acquisition = never_triggers()
        timer = threading.Timer(0.2, _thread.interrupt_main)
        timer.start()
        with self.assertRaises(KeyboardInterrupt):
            next(acquisition)
        timer.join()
        self.assertFalse(acquisition.running)
        with self.assertRaises(StopIteration):
            next(acquisition)
        # The instrument is free again: the next acquisition captures.
        self.assertEqual(len(list(korvix.capture(emulate=COUNTER, mode="force"))), 1)

    def test_close_from_another_thread_ends_the_waiting_loop(self):
        acquisition = never_triggers()
        got = []
        worker = threading.Thread(target=lambda: got.extend(acquisition))
        worker.start()
        started = threading.Event()
        threading.Timer(0.2, started.set).start()
        started.wait()
        # Read while the worker waits in the acquisition.
        self.assertEqual((acquisition.running, acquisition.delivered, acquisition.messages), (True, 0, []))
        acquisition.close()
        worker.join(timeout=30)
        self.assertFalse(worker.is_alive())
        self.assertEqual((got, acquisition.running), ([], False))

    def test_a_timeout_raises_and_ends_the_run(self):
        acquisition = never_triggers(timeout=0.2)
        with self.assertRaisesRegex(TimeoutError, "timed out waiting for capture 1 of 1"):
            next(acquisition)
        self.assertFalse(acquisition.running)

    def test_one_acquisition_and_one_backend_at_a_time(self):
        with never_triggers() as first:
            with self.assertRaisesRegex(korvix.Error, "an acquisition is open already"):
                korvix.capture(emulate=COUNTER, mode="force")
        self.assertFalse(first.running)
        with self.assertRaisesRegex(korvix.Error, "cannot switch to 'emulator:bench'"):
            korvix.capture(emulate="bench")

    def test_wrong_arguments_are_refused_with_the_value(self):
        cases = [
            (dict(mode="sideways"), "mode takes 'auto', 'normal', 'single' or 'force', not 'sideways'"),
            (dict(rate="900 KS/s"), "rate takes a rate text such as \"800 KS/s\" or an index 0-17, not '900 KS/s'"),
            (dict(rate=18), "not '18'"),
            (dict(count=0), "count takes an integer from 1 to 1000000, not '0'"),
            (dict(level_a=float("nan")), "level_a takes a number from -6.0 to 6.0, not 'nan'"),
            (dict(level_b=7), "level_b takes a number from -6.0 to 6.0, not '7'"),
            (dict(pretrigger=101), "pretrigger takes an integer from 1 to 100, not '101'"),
            (dict(timeout=-1), "timeout takes a number from 0.0 to 1000000.0, not '-1'"),
            (dict(trigger="up:A0"), "trigger takes 'TYPE:SIGNAL' with TYPE rising, falling or either"),
            (dict(trigger="rising:A16"), "not 'rising:A16'"),
            (dict(external_clock="XCLK"), "external_clock takes 'ACLK' or 'BCLK', not 'XCLK'"),
            (dict(emulate=5), "emulate takes emulator options"),
        ]
        for options, message in cases:
            with self.subTest(options), self.assertRaises(ValueError) as caught:
                korvix.capture(**{"emulate": COUNTER, **options})
            self.assertIn(message, str(caught.exception))


if __name__ == "__main__":
    unittest.main()

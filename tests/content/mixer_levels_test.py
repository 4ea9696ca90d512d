#!/usr/bin/env python3
"""The sounds as the game's own mixer plays them: the program runs in a window on SDL's
offscreen video driver with its sound going to a file (SDL's disk audio driver), and
the recording is measured.

    python3 tests/content/mixer_levels_test.py PROGRAM

  - On the menu the music alone plays at about -20 LUFS.
  - A run played faster than real time (a fixed frame time, so that its hits, coins and
    the music pile up in a few seconds of sound) never clips.

Where no window can be made the test says so and passes."""

import array
import math
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.normpath(os.path.join(HERE, "..", "..", "content", "generators")))
import loudness  # noqa: E402

PROGRAM = None
RATE = 44100


def record(folder, name, arguments, script):
    """Runs the program with its sound recorded; returns the left channel (the mix is
    mono on both) as floats, or None when no window could be made."""
    script_path = os.path.join(folder, name + ".txt")
    with open(script_path, "w") as f:
        f.write(script)
    sound = os.path.join(folder, name + ".raw")
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=sound)
    result = subprocess.run([PROGRAM, "--data-dir", os.path.join(folder, name + "-data"), "--script", script_path,
                             "--seed", "1"] + arguments, env=env, capture_output=True, text=True, timeout=240)
    if result.returncode != 0 and "window" in (result.stdout + result.stderr).lower():
        return None
    if result.returncode != 0:
        raise AssertionError(f"the program failed ({result.returncode}): {result.stderr[-2000:]}")
    data = array.array("h")
    with open(sound, "rb") as f:
        data.frombytes(f.read())
    if sys.byteorder != "little":
        data.byteswap()
    return [x / 32768.0 for x in data[0::2]]


class MixerLevelsTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()

    @classmethod
    def tearDownClass(cls):
        cls.folder.cleanup()

    def test_the_music_on_the_menu_plays_at_about_minus_20_lufs(self):
        # Real time: 300 frames of the menu at 60 a second, five seconds of music.
        left = record(self.folder.name, "menu", ["--frames", "300"], "")
        if left is None:
            self.skipTest("no window can be made here")
        music = left[int(1.0 * RATE):]  # past the loading screen's start
        self.assertGreater(len(music), 2 * RATE)
        self.assertAlmostEqual(loudness.integrated(music, RATE), -20.0, delta=1.5)

    def test_a_run_with_its_hits_and_coins_over_the_music_never_clips(self):
        left = record(self.folder.name, "run", ["--frames", "1900", "--frame-time", "0.0166667", "--width", "180",
                                               "--height", "320"],
                      "60 click PlayButton\n")
        if left is None:
            self.skipTest("no window can be made here")
        self.assertGreater(len(left), RATE)
        peak = max(abs(s) for s in left)
        self.assertLess(peak, 0.99)
        self.assertGreater(peak, 0.05)  # it did record the game
        self.assertTrue(math.isfinite(loudness.integrated(left, RATE)))


if __name__ == "__main__":
    PROGRAM = sys.argv.pop(1)
    unittest.main()

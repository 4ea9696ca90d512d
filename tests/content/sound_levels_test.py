#!/usr/bin/env python3
"""The game's sounds as they are heard: at the mixer's rate, at their levels against the
music, with headroom when everything plays at once, with body on a phone's speaker,
and with the clicks short and the coins of a row climbing.

    python3 tests/content/sound_levels_test.py [CONTENT_DIR]

The volumes are read from the scenes, the same that the game plays the clips with."""

import array
import json
import os
import sys
import unittest
import wave

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(ROOT, "content", "generators"))
import loudness  # noqa: E402

CONTENT = os.path.join(ROOT, "content")
MIXER_RATE = 44100  # platform/audio/MixerAudioBackend.cpp opens the device at this rate
EFFECT_VOLUME = 0.35  # the player and the coin play their clips at this volume


def read(name):
    with wave.open(os.path.join(CONTENT, "resources", name + ".wav")) as clip:
        frames = array.array("h", clip.readframes(clip.getnframes()))
        if sys.byteorder != "little":
            frames.byteswap()
        return clip.getframerate(), clip.getnchannels(), clip.getsampwidth(), [x / 32767.0 for x in frames]


def components(scene, type_name):
    with open(os.path.join(CONTENT, "scenes", scene + ".json")) as f:
        data = json.load(f)
    found = []

    def walk(obj):
        for component in obj.get("components", []):
            if component["type"] == type_name:
                found.append((obj, component))
        for child in obj.get("children", []):
            walk(child)

    for root in data["objects"]:
        walk(root)
    return found


def source_volume(scene, object_name):
    for obj, component in components(scene, "AudioSource"):
        if obj["name"] == object_name:
            return component["volume"]
    raise AssertionError(f"{scene} has no audio source on {object_name}")


class Clips:
    """Every clip, read once, with the volume it is played at."""

    def __init__(self):
        self.samples = {}
        self.rates = {}
        for name in ["music/theme", "sound/0", "sound/blast", "sound/death", "sound/click", "sound/coin"] + \
                [f"sound/coin{i}" for i in range(1, 9)]:
            rate, channels, width, samples = read(name)
            self.rates[name] = (rate, channels, width)
            self.samples[name] = samples
        click = components("Main", "ClickSound")[0][1]
        self.volume = {"music/theme": source_volume("Loader", "Music"), "sound/0": source_volume("Main", "Player"),
                       "sound/click": click["_volume"]}

    def volume_of(self, name):
        return self.volume.get(name, EFFECT_VOLUME)

    def peak_played(self, name):
        return max(abs(s) for s in self.samples[name]) * self.volume_of(name)


CLIPS = None


def setUpModule():
    global CLIPS
    CLIPS = Clips()


class SoundLevelsTest(unittest.TestCase):
    def test_every_clip_is_written_at_the_mixers_rate_so_nothing_is_resampled(self):
        for name, (rate, channels, width) in CLIPS.rates.items():
            with self.subTest(name):
                self.assertEqual((rate, channels, width), (MIXER_RATE, 1, 2))

    def test_the_loops_run_from_their_last_sample_into_their_first_without_a_step(self):
        for name in ["music/theme", "sound/0"]:
            with self.subTest(name):
                s = CLIPS.samples[name]
                steps = sorted(abs(b - a) for a, b in zip(s, s[1:]))
                typical = steps[int(len(steps) * 0.99)]
                self.assertLessEqual(abs(s[0] - s[-1]), typical)

    def test_effects_sit_three_to_five_db_above_the_music_as_played(self):
        music = loudness.integrated(CLIPS.samples["music/theme"], MIXER_RATE, CLIPS.volume_of("music/theme"))
        self.assertAlmostEqual(music, -20.0, delta=1.0)
        for name in ["sound/blast", "sound/death", "sound/coin1", "sound/coin8"]:
            with self.subTest(name):
                effect = loudness.momentary_max(CLIPS.samples[name], MIXER_RATE, CLIPS.volume_of(name))
                self.assertGreaterEqual(effect - music, 3.0)
                self.assertLessEqual(effect - music, 5.0)
        hum = loudness.integrated(CLIPS.samples["sound/0"], MIXER_RATE, CLIPS.volume_of("sound/0"))
        self.assertLess(hum, music - 3.0)  # under the music, but heard
        self.assertGreater(hum, music - 10.0)

    def test_music_hum_a_blast_and_a_row_of_coins_together_never_clip(self):
        # The coins of a row as the game lays them (a coin every 0.15 s at the top speed
        # at the closest), each a step higher, mixed as the mixer mixes them.
        spacing = int(0.15 * MIXER_RATE)
        row = [0.0] * (spacing * 8 + len(CLIPS.samples["sound/coin8"]))
        for i in range(1, 9):
            for j, s in enumerate(CLIPS.samples[f"sound/coin{i}"]):
                row[i * spacing - spacing + j] += s * EFFECT_VOLUME
        coins = max(abs(s) for s in row)
        total = sum(CLIPS.peak_played(name) for name in ["music/theme", "sound/0", "sound/blast"]) + coins
        self.assertLess(total, 1.0)
        self.assertLess(CLIPS.peak_played("sound/death") - CLIPS.peak_played("sound/blast"), 0.05)

    def test_the_hum_the_blast_and_the_music_survive_a_phone_speaker(self):
        for name in ["sound/0", "sound/blast", "music/theme"]:
            with self.subTest(name):
                s = CLIPS.samples[name]
                self.assertGreaterEqual(loudness.band_share(s, MIXER_RATE, 200.0, 1000.0), 0.25)
                self.assertLessEqual(loudness.phone_loss_db(s, MIXER_RATE), 6.0)

    def test_a_death_has_a_sound_of_its_own_and_the_scenes_play_it(self):
        self.assertNotEqual(CLIPS.samples["sound/death"][:len(CLIPS.samples["sound/blast"])],
                            CLIPS.samples["sound/blast"])
        self.assertGreater(len(CLIPS.samples["sound/death"]), len(CLIPS.samples["sound/blast"]))
        for _, player in components("Main", "Player"):
            self.assertEqual(player["_deathClip"], {"asset": "sound/death"})

    def test_a_button_click_is_short_and_quiet(self):
        s = CLIPS.samples["sound/click"]
        self.assertLess(len(s) / MIXER_RATE, 0.05)
        click = loudness.momentary_max(s, MIXER_RATE, CLIPS.volume_of("sound/click"))
        blast = loudness.momentary_max(CLIPS.samples["sound/blast"], MIXER_RATE, EFFECT_VOLUME)
        self.assertLess(click, blast - 10.0)
        self.assertEqual(s[-1], 0.0)

    def test_coins_in_a_row_step_up_in_pitch(self):
        def crossings(samples):
            part = samples[:int(0.05 * MIXER_RATE)]
            return sum(1 for a, b in zip(part, part[1:]) if a < 0.0 <= b)

        rates = [crossings(CLIPS.samples[f"sound/coin{i}"]) for i in range(1, 9)]
        self.assertEqual(rates, sorted(set(rates)), rates)
        self.assertEqual(CLIPS.samples["sound/coin"], CLIPS.samples["sound/coin1"])
        for _, coin in components("Main", "Coin"):
            self.assertEqual(coin["_streakClips"], [{"asset": f"sound/coin{i}"} for i in range(1, 9)])

    def test_the_music_is_a_long_piece_rather_than_a_short_loop(self):
        self.assertGreaterEqual(len(CLIPS.samples["music/theme"]) / MIXER_RATE, 60.0)


if __name__ == "__main__":
    if len(sys.argv) > 1 and not sys.argv[1].startswith("-"):
        CONTENT = sys.argv.pop(1)
    unittest.main()

#!/usr/bin/env python3
"""Synthesises the game's sounds into content/resources/.

    python3 content/generators/sounds.py            # writes the files below
    python3 content/generators/sounds.py --out DIR  # into DIR/sound/... and DIR/music/...

Every file is 44100 Hz (the rate the game's mixer opens at, so nothing is resampled on
the way, a loop's seam included), mono, 16-bit PCM WAV, made from sines and filtered
noise with fixed random seeds, so running the script again writes the same bytes. Only
the standard library is used. The generated files are committed; run this after changing
a sound.

    sound/0.wav          the player's own sound: a rolling hum, 2 s, loops seamlessly
    sound/coin.wav       coin pickup: a two-note chime rising a fourth (E5, A5)
    sound/coin1..8.wav   the same chime a step higher for each coin taken in a row
    sound/blast.wav      a hit that costs a life: a punchy thump under a crunching burst
    sound/death.wav      the hit that ends the run: a falling power-down over a boom
    sound/click.wav      a button: a short, quiet tick (under 50 ms)
    music/theme.wav      background music, 64 s at 120 beats a minute, loops seamlessly:
                         32 bars in the form A A B A, a lead melody over bass, arpeggio,
                         pad and drums

Levels are set as the clips are heard: each is scaled so that its loudness, at the volume
its scene plays it with (VOLUMES), meets its target (TARGETS, in LUFS: music about -20,
the effects 4 dB above it in their loudest 400 ms), and a soft limiter keeps its peaks
low enough that music, hum, a blast and a row of coins together never clip. The hum, the
blast and the bass line carry their weight between 200 and 1,000 Hz, where a phone's
small speaker still plays. tests/content/sound_levels_test.py measures all of this.

Looping sounds are rendered on a ring: whatever rings past the end (a note's tail, the
pad's fade) is added at the start, and every steady tone has a whole number of cycles
in the loop, so the last sample runs straight into the first.
"""

import argparse
import array
import math
import os
import random
import sys
import wave

sys.dont_write_bytecode = True  # keep the content folder free of caches
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import loudness  # noqa: E402

RATE = 44100
TAU = 2.0 * math.pi

# The volumes the scenes play the clips with (the hit, death and coin sounds at 0.35,
# as their players set it; the music's and the hum's audio sources; the click sound).
VOLUMES = {"music": 0.5, "hum": 0.3, "effect": 0.35, "click": 0.5}
# Loudness as played, LUFS: the music's integrated, the others' loudest 400 ms.
TARGETS = {"music": -20.0, "hum": -27.0, "effect": -16.0, "click": -30.0}
# The largest sample each file may hold, so that the peaks as played add up to less
# than full scale: music 0.5 x 0.55, hum 0.3 x 0.35, a blast 0.35 x 0.85, and a row of
# coins whose chimes overlap two at a time, 2 x 0.35 x 0.45.
CEILINGS = {"music": 0.55, "hum": 0.35, "blast": 0.85, "death": 0.85, "coin": 0.45, "click": 0.5}


# ---- Output

def fit(samples, volume, target, ceiling, measure):
    """Scales `samples` so that `measure` at `volume` gives `target` LUFS, limiting the
    peaks softly (a tanh curve, driven harder as needed) until the loudest sample is
    within `ceiling`."""
    loudest = max(1e-9, max(abs(s) for s in samples))
    drive = 1.0
    for _ in range(24):
        shaped = [math.tanh(drive * s / loudest) for s in samples] if drive > 1.0 else [s / loudest for s in samples]
        gain = 10.0 ** ((target - measure(shaped, RATE, volume)) / 20.0)
        if max(abs(s) for s in shaped) * gain <= ceiling:
            return [s * gain for s in shaped]
        drive *= 1.35
    raise SystemExit(f"a sound cannot reach {target} LUFS within a peak of {ceiling}")


def write_wav(path, samples):
    data = array.array("h", (max(-32767, min(32767, int(round(s * 32767.0)))) for s in samples))
    if data.itemsize != 2:
        raise SystemExit("16-bit samples need a 2-byte array type")
    if sys.byteorder != "little":
        data.byteswap()
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(data.tobytes())
    print(f"{os.path.relpath(path)}: {len(samples) / RATE:.2f} s")


# ---- Building blocks

def fade_out(samples, seconds):
    """Brings the end of a one-shot to exact silence, so that it never ends in a click."""
    count = min(len(samples), int(seconds * RATE))
    for i in range(count):
        samples[len(samples) - 1 - i] *= i / count
    return samples


def midi(note):
    return 440.0 * 2.0 ** ((note - 69) / 12.0)


def noise(count, rng):
    return [rng.random() * 2.0 - 1.0 for _ in range(count)]


def lowpass(samples, cutoff, ring=False):
    """A one-pole low-pass. On a ring it runs over the buffer twice and keeps the second
    pass, so that its state at the end leads into the start."""
    a = 1.0 - math.exp(-TAU * cutoff / RATE)
    y = 0.0
    out = [0.0] * len(samples)
    for _ in range(2 if ring else 1):
        for i, x in enumerate(samples):
            y += a * (x - y)
            out[i] = y
    return out


def add_note(buffer, start, freq, duration, amp, partials, attack, decay, release=0.05, ring=False):
    """Adds a plucked tone: `partials` is a list of (harmonic, level, decay factor); the
    envelope rises over `attack`, falls exponentially with time constant `decay` and
    fades out over `release` after `duration`. On a ring, samples past the end wrap."""
    length = len(buffer)
    total = duration + release
    count = int(total * RATE)
    first = int(start * RATE)
    for i in range(count):
        t = i / RATE
        env = min(1.0, t / attack) if attack > 0 else 1.0
        if t > duration:
            env *= max(0.0, 1.0 - (t - duration) / release)
        value = 0.0
        for harmonic, level, faster in partials:
            value += level * math.exp(-t * faster / decay) * math.sin(TAU * freq * harmonic * t)
        index = first + i
        if ring:
            index %= length
        elif index >= length:
            break
        buffer[index] += amp * env * value


# ---- The sounds

def hum():
    """A rolling hum: a 110 Hz tone with its overtones up to 660 Hz and a band of rumble
    around 400 Hz, swelling four times a second."""
    length = 2.0
    count = int(length * RATE)
    rng = random.Random(7)
    raw = noise(count, rng)
    # A band of noise from about 250 to 700 Hz: heard on a phone, where a low rumble is not.
    band = lowpass(lowpass(raw, 700.0, ring=True), 700.0, ring=True)
    below = lowpass(lowpass(raw, 250.0, ring=True), 250.0, ring=True)
    rumble = [b - c for b, c in zip(band, below)]
    out = []
    for i in range(count):
        t = i / RATE
        roll = 0.7 + 0.3 * math.sin(TAU * 4.0 * t)     # 8 swells in the loop
        breathe = 0.9 + 0.1 * math.sin(TAU * 0.5 * t)  # one slow rise and fall
        tone = (0.5 * math.sin(TAU * 110.0 * t) + 0.8 * math.sin(TAU * 220.0 * t + 0.6)
                + 0.55 * math.sin(TAU * 330.0 * t + 1.3) + 0.35 * math.sin(TAU * 440.0 * t + 2.1)
                + 0.15 * math.sin(TAU * 660.0 * t + 0.4))
        out.append(roll * breathe * (0.5 * tone + 6.0 * rumble[i]))
    return out


def chime(base):
    """Two quick bell-like notes a fourth apart, the second ringing out."""
    out = [0.0] * int(0.34 * RATE)
    bell = [(1.0, 1.0, 1.0), (2.0, 0.35, 2.5), (3.0, 0.12, 4.0)]
    add_note(out, 0.0, midi(base), 0.06, 0.8, bell, 0.002, 0.08, release=0.02)
    # The second note rings briefly, so that a row's chimes overlap little.
    add_note(out, 0.06, midi(base + 5), 0.22, 1.0, bell, 0.002, 0.07, release=0.05)
    return out


# Coins in a row climb the major pentatonic scale: E5 for a coin on its own.
COIN_STEPS = [0, 2, 4, 7, 9, 12, 14, 16]
COIN_BASE = 76


def blast():
    """A thump that sweeps down from 300 Hz with a growl of overtones, under a burst of
    noise that darkens as it fades: a punch that a small speaker still plays."""
    count = int(0.7 * RATE)
    rng = random.Random(11)
    out = []
    y1 = y2 = low1 = low2 = 0.0
    phase = 0.0
    below = 1.0 - math.exp(-TAU * 220.0 / RATE)
    for i in range(count):
        t = i / RATE
        cutoff = 900.0 + 2600.0 * math.exp(-t / 0.05)
        a = 1.0 - math.exp(-TAU * cutoff / RATE)
        y1 += a * (rng.random() * 2.0 - 1.0 - y1)
        y2 += a * (y1 - y2)
        # Less what lies under 220 Hz: the burst's body sits in the band a phone plays.
        low1 += below * (y2 - low1)
        low2 += below * (low1 - low2)
        burst = (y2 - low2) * math.exp(-t / 0.16)
        freq = 110.0 + 190.0 * math.exp(-t / 0.08)
        phase += TAU * freq / RATE
        # The overdriven sine's overtones carry the thump into the 200 to 1,000 Hz band.
        thump = math.tanh(4.0 * math.sin(phase)) * math.exp(-t / 0.15)
        attack = min(1.0, t / 0.002)
        out.append(attack * (3.2 * burst + 0.5 * thump))
    return out


def death():
    """A falling power-down: a buzzing tone gliding from 440 to 90 Hz over a boom and a
    dark tail of noise."""
    count = int(1.3 * RATE)
    rng = random.Random(13)
    out = []
    phase = boom_phase = 0.0
    y = 0.0
    for i in range(count):
        t = i / RATE
        freq = 90.0 + 350.0 * math.exp(-t / 0.35)
        phase += TAU * freq / RATE
        saw = sum(math.sin(k * phase) / k for k in range(1, 7))
        tone = saw * min(1.0, t / 0.01) * math.exp(-t / 0.55)
        boom_phase += TAU * (55.0 + 120.0 * math.exp(-t / 0.06)) / RATE
        boom = math.tanh(2.5 * math.sin(boom_phase)) * math.exp(-t / 0.25)
        y += 0.08 * (rng.random() * 2.0 - 1.0 - y)
        tail = y * math.exp(-t / 0.4)
        out.append(0.6 * tone + 0.8 * boom + 2.0 * tail)
    return out


def click():
    """A tick: a bright transient over a short 900 Hz body, 35 ms in all."""
    count = int(0.035 * RATE)
    rng = random.Random(17)
    out = []
    for i in range(count):
        t = i / RATE
        tick = (rng.random() * 2.0 - 1.0) * math.exp(-t / 0.0015)
        body = math.sin(TAU * 900.0 * t) * math.exp(-t / 0.008)
        out.append(0.5 * tick + body)
    return out


def theme():
    """32 bars at 120 beats a minute in the form A A B A: a lead melody over bass,
    arpeggio, pad and drums; the second A takes a harmony a third under the lead."""
    beat = 60.0 / 120.0
    bar = 4 * beat
    chords = {
        "C": (36, (60, 64, 67)),
        "G": (43, (59, 62, 67)),
        "Am": (45, (57, 60, 64)),
        "F": (41, (57, 60, 65)),
    }
    a_part = ["C", "G", "Am", "F", "C", "G", "Am", "F"]
    b_part = ["Am", "F", "C", "G", "Am", "F", "G", "G"]
    sections = [("A", a_part), ("A2", a_part), ("B", b_part), ("A", a_part)]
    progression = [chord for _, part in sections for chord in part]
    length = bar * len(progression)
    out = [0.0] * int(round(length * RATE))

    # The bass is a bright, plucked tone: its overtones up to the 8th carry the line on a
    # phone's speaker, which plays nothing of its 65 to 110 Hz roots.
    bass_tone = [(1.0, 1.0, 1.0), (2.0, 0.8, 1.4), (3.0, 0.6, 1.8), (4.0, 0.45, 2.2), (5.0, 0.3, 2.6),
                 (6.0, 0.2, 3.0), (8.0, 0.1, 3.5)]
    keys_tone = [(1.0, 1.0, 1.0), (2.0, 0.22, 1.8), (4.0, 0.04, 3.0)]
    arpeggio = [0, 1, 2, 3, 4, 3, 2, 1]

    for number, name in enumerate(progression):
        root, tones = chords[name]
        start = number * bar
        for offset, step, held in ((0.0, 0, 1.4), (1.5, 0, 0.45), (2.0, 7, 0.9), (3.0, 0, 0.9)):
            add_note(out, start + offset * beat, midi(root + step), held * beat, 0.42, bass_tone,
                     0.006, 0.4, release=0.06, ring=True)
        ladder = list(tones) + [tones[0] + 12, tones[1] + 12]
        for eighth, index in enumerate(arpeggio):
            accent = 1.0 if eighth % 2 == 0 else 0.8
            add_note(out, start + eighth * beat / 2, midi(ladder[index]), 0.4, 0.12 * accent, keys_tone,
                     0.004, 0.22, release=0.2, ring=True)
        add_pad(out, start, bar, [note - 12 for note in tones])
        add_drums(out, start, beat, backbeat=number // 8 == 2)

    bar_of_section = 0
    for name, part in sections:
        harmony = name == "A2"
        for at, note, held in MELODIES["B" if name == "B" else "A"]:
            when = (bar_of_section * 4 + at) * beat
            add_lead(out, when, midi(note), held * beat, 0.3)
            if harmony:
                add_lead(out, when, midi(note - (4 if note % 12 in (4, 9, 11) else 3)), held * beat, 0.14)
        bar_of_section += len(part)
    return out


# The lead's phrases: (beat from the section's start, MIDI note, beats held).
MELODIES = {
    "A": [(0, 76, 1), (1, 79, 1), (2, 84, 1.5), (3.5, 83, 0.5), (4, 79, 1), (5, 74, 1), (6, 79, 2),
          (8, 76, 1), (9, 72, 1), (10, 76, 1), (11, 79, 1), (12, 77, 1.5), (13.5, 76, 0.5), (14, 74, 2),
          (16, 76, 1), (17, 79, 1), (18, 84, 1), (19, 86, 1), (20, 83, 1.5), (21.5, 81, 0.5), (22, 79, 2),
          (24, 81, 1), (25, 79, 1), (26, 76, 1), (27, 72, 1), (28, 74, 1), (29, 76, 1), (30, 72, 2)],
    "B": [(0, 81, 1.5), (1.5, 79, 0.5), (2, 76, 2), (4, 77, 1), (5, 81, 1), (6, 84, 2),
          (8, 84, 1), (9, 83, 1), (10, 79, 1), (11, 76, 1), (12, 79, 1.5), (13.5, 81, 0.5), (14, 83, 2),
          (16, 84, 1.5), (17.5, 83, 0.5), (18, 81, 2), (20, 77, 1), (21, 81, 1), (22, 84, 2),
          (24, 86, 1), (25, 84, 1), (26, 83, 1), (27, 81, 1), (28, 79, 2), (30, 74, 1), (31, 83, 1)],
}


def add_lead(out, start, freq, duration, amp):
    """A soft lead: odd overtones of a rounded square wave, with a gentle vibrato that
    comes in as the note is held."""
    length = len(out)
    first = int(start * RATE)
    release = 0.08
    count = int((duration + release) * RATE)
    phase = 0.0
    for i in range(count):
        t = i / RATE
        env = min(1.0, t / 0.02) * (0.75 + 0.25 * math.exp(-t / 0.15))
        if t > duration:
            env *= max(0.0, 1.0 - (t - duration) / release)
        vibrato = 1.0 + 0.004 * min(1.0, t / 0.4) * math.sin(TAU * 5.5 * t)
        phase += TAU * freq * vibrato / RATE
        value = math.sin(phase) + 0.25 * math.sin(3 * phase) + 0.08 * math.sin(5 * phase) + 0.2 * math.sin(2 * phase)
        out[(first + i) % length] += amp * env * value


def add_pad(out, start, duration, notes):
    """A soft sustained chord: two slightly detuned sines per note, faded in and out at
    the bar's edges so that neighbouring chords cross over."""
    fade = 0.25
    length = len(out)
    first = int(start * RATE)
    count = int((duration + fade) * RATE)
    for note in notes:
        freq = midi(note)
        for i in range(count):
            t = i / RATE
            env = min(1.0, t / fade) * min(1.0, max(0.0, (duration + fade - t) / fade))
            value = math.sin(TAU * (freq - 0.6) * t) + math.sin(TAU * (freq + 0.6) * t + 1.0)
            out[(first + i) % length] += 0.035 * env * value


def add_drums(out, start, beat, backbeat=False):
    """A soft kick on 1 and 3, a quiet shaker on every off-beat eighth, and with
    `backbeat` a light snap of noise on 2 and 4."""
    length = len(out)
    rng = random.Random(int(start * 1000) + 3)
    for kick in (0.0, 2.0):
        first = int((start + kick * beat) * RATE)
        phase = 0.0
        for i in range(int(0.18 * RATE)):
            t = i / RATE
            phase += TAU * (45.0 + 50.0 * math.exp(-t / 0.03)) / RATE
            out[(first + i) % length] += 0.4 * math.exp(-t / 0.07) * math.sin(phase)
    for eighth in range(1, 8, 2):
        first = int((start + eighth * beat / 2) * RATE)
        previous = 0.0
        for i in range(int(0.06 * RATE)):
            t = i / RATE
            x = rng.random() * 2.0 - 1.0
            bright = x - previous  # a first difference keeps only the bright part of the noise
            previous = x
            out[(first + i) % length] += 0.035 * math.exp(-t / 0.018) * bright
    if not backbeat:
        return
    for snap in (1.0, 3.0):
        first = int((start + snap * beat) * RATE)
        y = 0.0
        for i in range(int(0.12 * RATE)):
            t = i / RATE
            y += 0.35 * (rng.random() * 2.0 - 1.0 - y)
            out[(first + i) % length] += 0.12 * math.exp(-t / 0.035) * (y + 0.5 * math.sin(TAU * 190.0 * t))


# ---- Main

def render(out):
    """Every clip, levelled, into the resources folder `out`."""
    sound = os.path.join(out, "sound")
    effect_volume, effect_target = VOLUMES["effect"], TARGETS["effect"]
    loudest = loudness.momentary_max

    write_wav(os.path.join(sound, "0.wav"),
              fit(hum(), VOLUMES["hum"], TARGETS["hum"], CEILINGS["hum"], loudness.integrated))
    chimes = [fit(fade_out(chime(COIN_BASE + step), 0.03), effect_volume, effect_target, CEILINGS["coin"], loudest)
              for step in COIN_STEPS]
    write_wav(os.path.join(sound, "coin.wav"), chimes[0])
    for number, samples in enumerate(chimes, start=1):
        write_wav(os.path.join(sound, f"coin{number}.wav"), samples)
    write_wav(os.path.join(sound, "blast.wav"),
              fit(fade_out(blast(), 0.1), effect_volume, effect_target, CEILINGS["blast"], loudest))
    write_wav(os.path.join(sound, "death.wav"),
              fit(fade_out(death(), 0.2), effect_volume, effect_target + 1.0, CEILINGS["death"], loudest))
    write_wav(os.path.join(sound, "click.wav"),
              fit(fade_out(click(), 0.005), VOLUMES["click"], TARGETS["click"], CEILINGS["click"], loudest))
    write_wav(os.path.join(out, "music", "theme.wav"),
              fit(theme(), VOLUMES["music"], TARGETS["music"], CEILINGS["music"], loudness.integrated))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description="Synthesises the game's sounds.")
    parser.add_argument("--out", default=os.path.join(here, "..", "resources"),
                        help="the resources folder to write into (default: content/resources)")
    args = parser.parse_args()
    render(os.path.normpath(args.out))


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Synthesises the game's sounds into content/resources/.

    python3 content/generators/sounds.py            # writes the files below
    python3 content/generators/sounds.py --out DIR  # into DIR/sound/... and DIR/music/...

Every file is 22050 Hz, mono, 16-bit PCM WAV, made from sines and filtered noise with
fixed random seeds, so running the script again writes the same bytes. Only the standard
library is used. The generated files are committed; run this after changing a sound.

    sound/0.wav       the player's own sound: a soft rolling hum, 2 s, loops seamlessly
    sound/coin.wav    coin pickup: a two-note chime rising a fourth (B5, E6)
    sound/blast.wav   a hit: a low thump under a burst of noise that darkens as it fades
    music/theme.wav   background music, 28.8 s at 100 beats a minute, loops seamlessly:
                      twelve bars of C G Am F | C G Am F | Am F C G with a bass line, an
                      eighth-note arpeggio, a soft pad, and a light kick and shaker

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

RATE = 22050
TAU = 2.0 * math.pi


# ---- Output

def write_wav(path, samples, peak):
    """Scales `samples` (floats) so that the loudest is `peak` of full scale and writes them."""
    loudest = max(1e-9, max(abs(s) for s in samples))
    scale = peak * 32767.0 / loudest
    data = array.array("h", (max(-32767, min(32767, int(round(s * scale)))) for s in samples))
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
    """A soft, rolling hum: low tones swelling four times a second over a dark rumble."""
    length = 2.0
    count = int(length * RATE)
    # Two poles of low-pass: a dark rumble with no hiss left in it.
    rumble = lowpass(lowpass(noise(count, random.Random(7)), 180.0, ring=True), 180.0, ring=True)
    out = []
    for i in range(count):
        t = i / RATE
        roll = 0.75 + 0.25 * math.sin(TAU * 4.0 * t)   # 8 swells in the loop
        breathe = 0.9 + 0.1 * math.sin(TAU * 0.5 * t)  # one slow rise and fall
        tone = (math.sin(TAU * 55.0 * t) + 0.45 * math.sin(TAU * 110.0 * t + 0.6)
                + 0.2 * math.sin(TAU * 82.5 * t + 1.3))
        out.append(roll * breathe * (0.6 * tone + 2.5 * rumble[i]))
    return out


def coin():
    """Two quick bell-like notes, the second ringing out."""
    out = [0.0] * int(0.5 * RATE)
    bell = [(1.0, 1.0, 1.0), (2.0, 0.35, 2.5), (3.0, 0.12, 4.0)]
    add_note(out, 0.0, midi(83), 0.07, 0.8, bell, 0.002, 0.08, release=0.02)   # B5
    add_note(out, 0.07, midi(88), 0.35, 1.0, bell, 0.002, 0.12, release=0.05)  # E6
    return out


def blast():
    """A thump that sweeps down from 110 Hz, under noise whose brightness falls away."""
    count = int(0.8 * RATE)
    rng = random.Random(11)
    out = []
    y1 = y2 = 0.0
    phase = 0.0
    for i in range(count):
        t = i / RATE
        cutoff = 200.0 + 2800.0 * math.exp(-t / 0.12)
        a = 1.0 - math.exp(-TAU * cutoff / RATE)
        y1 += a * (rng.random() * 2.0 - 1.0 - y1)
        y2 += a * (y1 - y2)  # two poles: a softer, rounder burst
        noise = y2 * math.exp(-t / 0.2)
        freq = 40.0 + 70.0 * math.exp(-t / 0.08)
        phase += TAU * freq / RATE
        thump = math.sin(phase) * math.exp(-t / 0.16)
        attack = min(1.0, t / 0.003)
        out.append(attack * (1.6 * noise + 0.9 * thump))
    return out


def theme():
    """Twelve bars at 100 beats a minute: bass, arpeggio, pad, kick and shaker."""
    beat = 60.0 / 100.0
    bar = 4 * beat
    # Each chord: the bass root (octave 2) and three tones for the arpeggio and pad,
    # voiced close together so the hand barely moves between chords.
    chords = {
        "C": (36, (60, 64, 67)),
        "G": (43, (59, 62, 67)),
        "Am": (45, (57, 60, 64)),
        "F": (41, (57, 60, 65)),
    }
    progression = ["C", "G", "Am", "F", "C", "G", "Am", "F", "Am", "F", "C", "G"]
    length = bar * len(progression)
    out = [0.0] * int(round(length * RATE))

    bass_tone = [(1.0, 1.0, 1.0), (2.0, 0.3, 1.5), (3.0, 0.08, 2.0)]
    keys_tone = [(1.0, 1.0, 1.0), (2.0, 0.22, 1.8), (4.0, 0.04, 3.0)]
    arpeggio = [0, 1, 2, 3, 4, 3, 2, 1]  # indexes into tones + the octave above

    for number, name in enumerate(progression):
        root, tones = chords[name]
        start = number * bar
        # Bass: root on 1, again on the and of 2, the fifth on 3, the root on 4.
        for offset, step, held in ((0.0, 0, 1.4), (1.5, 0, 0.45), (2.0, 7, 0.9), (3.0, 0, 0.9)):
            add_note(out, start + offset * beat, midi(root + step), held * beat, 0.55, bass_tone,
                     0.008, 0.45, release=0.06, ring=True)
        # Arpeggio: eighth notes over the chord, ringing into each other.
        ladder = list(tones) + [tones[0] + 12, tones[1] + 12]
        for eighth, index in enumerate(arpeggio):
            accent = 1.0 if eighth % 2 == 0 else 0.8
            add_note(out, start + eighth * beat / 2, midi(ladder[index]), 0.5, 0.22 * accent, keys_tone,
                     0.004, 0.28, release=0.25, ring=True)
        add_pad(out, start, bar, [note - 12 for note in tones])
        add_drums(out, start, beat)
    return out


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


def add_drums(out, start, beat):
    """A soft kick on 1 and 3, a quiet shaker on every off-beat eighth."""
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


# ---- Main

def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description="Synthesises the game's sounds.")
    parser.add_argument("--out", default=os.path.join(here, "..", "resources"),
                        help="the resources folder to write into (default: content/resources)")
    args = parser.parse_args()
    out = os.path.normpath(args.out)
    write_wav(os.path.join(out, "sound", "0.wav"), hum(), 0.3)
    write_wav(os.path.join(out, "sound", "coin.wav"), fade_out(coin(), 0.03), 0.7)
    write_wav(os.path.join(out, "sound", "blast.wav"), fade_out(blast(), 0.1), 0.85)
    write_wav(os.path.join(out, "music", "theme.wav"), theme(), 0.75)


if __name__ == "__main__":
    main()

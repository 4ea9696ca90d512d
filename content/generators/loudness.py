"""Loudness and spectrum measures of the game's sounds as they are played: a mono clip
through the mixer's two channels at the volume its scene gives it.

Loudness follows ITU-R BS.1770 (K-weighting, 400 ms blocks, the two gates for the
integrated figure), in LUFS; a mono clip heard on both channels counts twice, as the
standard sums the channels. Only the standard library is used."""

import math

TWO_CHANNELS = 10.0 * math.log10(2.0)


def biquad(samples, b, a):
    b0, b1, b2 = (x / a[0] for x in b)
    a1, a2 = a[1] / a[0], a[2] / a[0]
    x1 = x2 = y1 = y2 = 0.0
    out = [0.0] * len(samples)
    for i, x in enumerate(samples):
        y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1, y2, y1 = x1, x, y1, y
        out[i] = y
    return out


def high_pass(samples, rate, cutoff, q=0.7071):
    w = 2.0 * math.pi * cutoff / rate
    alpha, c = math.sin(w) / (2.0 * q), math.cos(w)
    return biquad(samples, ((1 + c) / 2, -(1 + c), (1 + c) / 2), (1 + alpha, -2 * c, 1 - alpha))


def low_pass(samples, rate, cutoff, q=0.7071):
    w = 2.0 * math.pi * cutoff / rate
    alpha, c = math.sin(w) / (2.0 * q), math.cos(w)
    return biquad(samples, ((1 - c) / 2, 1 - c, (1 - c) / 2), (1 + alpha, -2 * c, 1 - alpha))


def k_weighted(samples, rate):
    # The standard's high shelf (+4 dB above about 1.7 kHz), then its low cut at 38 Hz.
    f0, gain, q = 1681.974450955533, 3.999843853973347, 0.7071752369554196
    big_a = 10.0 ** (gain / 40.0)
    w = 2.0 * math.pi * f0 / rate
    alpha, c, root = math.sin(w) / (2.0 * q), math.cos(w), math.sqrt(big_a)
    shelf = biquad(samples,
                   (big_a * ((big_a + 1) + (big_a - 1) * c + 2 * root * alpha),
                    -2 * big_a * ((big_a - 1) + (big_a + 1) * c),
                    big_a * ((big_a + 1) + (big_a - 1) * c - 2 * root * alpha)),
                   ((big_a + 1) - (big_a - 1) * c + 2 * root * alpha,
                    2 * ((big_a - 1) - (big_a + 1) * c),
                    (big_a + 1) - (big_a - 1) * c - 2 * root * alpha))
    return high_pass(shelf, rate, 38.13547087602444, 0.5003270373238773)


def _lufs(mean_square):
    return -0.691 + 10.0 * math.log10(max(mean_square, 1e-20)) + TWO_CHANNELS


def blocks(samples, rate, seconds=0.4, step=0.1):
    """Mean squares of the K-weighted clip in blocks of `seconds`, every `step`; a clip
    shorter than a block is one block padded with silence."""
    weighted = k_weighted(samples, rate)
    size, hop = int(seconds * rate), int(step * rate)
    squares = [x * x for x in weighted]
    if len(squares) < size:
        return [sum(squares) / size]
    running = [0.0]
    for s in squares:
        running.append(running[-1] + s)
    return [(running[i + size] - running[i]) / size for i in range(0, len(squares) - size + 1, hop)]


def momentary_max(samples, rate, volume=1.0):
    """The loudest 400 ms of the clip as played at `volume`, LUFS."""
    return _lufs(max(blocks(samples, rate)) * volume * volume)


def integrated(samples, rate, volume=1.0):
    """The clip's integrated loudness as played at `volume`, LUFS (both gates)."""
    powers = [p * volume * volume for p in blocks(samples, rate)]
    kept = [p for p in powers if _lufs(p) > -70.0]
    if not kept:
        return -70.0
    relative = _lufs(sum(kept) / len(kept)) - 10.0
    kept = [p for p in kept if _lufs(p) > relative]
    return _lufs(sum(kept) / len(kept))


def energy(samples):
    return sum(x * x for x in samples)


def band_share(samples, rate, low, high):
    """The share of the clip's energy between `low` and `high` Hz (two poles each side)."""
    band = low_pass(high_pass(high_pass(samples, rate, low), rate, low), rate, high)
    band = low_pass(band, rate, high)
    return energy(band) / max(energy(samples), 1e-20)


def phone_loss_db(samples, rate):
    """How much quieter the clip is through a phone's small speaker, with a 400 Hz
    high-pass (four poles) as its stand-in: the loss in integrated loudness, dB."""
    filtered = high_pass(high_pass(samples, rate, 400.0), rate, 400.0)
    return integrated(samples, rate) - integrated(filtered, rate)


def dominant_frequency(samples, rate, low=100.0, high=4000.0, step=1.0):
    """The frequency between `low` and `high` whose sine correlates best with the clip's
    first 100 ms: a pitch measure for short tonal clips."""
    part = samples[:int(0.1 * rate)]
    best, best_power = low, -1.0
    f = low
    while f <= high:
        w = 2.0 * math.pi * f / rate
        re = sum(x * math.cos(w * i) for i, x in enumerate(part))
        im = sum(x * math.sin(w * i) for i, x in enumerate(part))
        power = re * re + im * im
        if power > best_power:
            best, best_power = f, power
        f *= 1.0 + step / 100.0
    return best

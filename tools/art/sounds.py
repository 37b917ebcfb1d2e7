"""The game's sound clips, synthesised: soft bells, plucks and filtered noise, stored as 8-bit
G.711 mu-law mono WAV (half of 16-bit PCM, which barely compresses in the download, at about 37
dB signal to noise). Every clip is made at 22.05 kHz and stored at the lowest rate of STORE_RATES
that loses nothing of it: a low, soft clip needs fewer samples than a bright one. SOUNDS lists
them with what they are and where they are played."""

import math
import random
import struct
from fractions import Fraction

RATE = 22050  # the rate every clip is made at
# The rates a clip may be stored at. A clip is kept at a rate when what it holds above 0.45 of it
# (the filter's pass band ends there; above, it falls to the rate's half) is under LOST_DB.
STORE_RATES = (8000, 11025, 12000, 16000, 22050)
LOST_DB = -50.0

SOUNDS = []  # (resource path, maker, what it sounds like, used in)


def sound(path, shows, used):
    def reg(fn):
        SOUNDS.append((path, fn, shows, used))
        return fn
    return reg


def note(n):
    """Frequency of a MIDI note number (69 = A4)."""
    return 440.0 * 2 ** ((n - 69) / 12.0)


def silence(seconds):
    return [0.0] * int(seconds * RATE)


def mix_into(buf, part, at):
    start = int(at * RATE)
    need = start + len(part)
    if len(buf) < need:
        buf.extend([0.0] * (need - len(buf)))
    for i, v in enumerate(part):
        buf[start + i] += v


def bell(freq, seconds, gain=0.5, decay=6.0, bright=0.35):
    """A soft bell: sine partials with a fast attack and exponential decay."""
    out = []
    partials = [(1.0, 1.0), (2.0, bright), (3.01, bright * 0.35), (4.2, bright * 0.12)]
    n = int(seconds * RATE)
    for i in range(n):
        t = i / RATE
        env = min(1.0, t / 0.004) * math.exp(-decay * t)
        v = sum(a * math.sin(2 * math.pi * freq * m * t) * math.exp(-decay * (m - 1) * 0.6 * t)
                for m, a in partials)
        out.append(gain * env * v)
    return out


def pluck(freq, seconds, gain=0.5, decay=9.0):
    """A rounded pluck: a triangle-ish tone whose upper partials fade first."""
    out = []
    n = int(seconds * RATE)
    for i in range(n):
        t = i / RATE
        env = min(1.0, t / 0.003) * math.exp(-decay * t)
        v = (math.sin(2 * math.pi * freq * t) + 0.25 * math.exp(-20 * t) * math.sin(4 * math.pi * freq * t)
             + 0.1 * math.exp(-30 * t) * math.sin(6 * math.pi * freq * t))
        out.append(gain * env * v)
    return out


def sweep(f0, f1, seconds, gain=0.4, shape="sine"):
    """A tone gliding from f0 to f1 (exponential glide) with a smooth envelope."""
    out = []
    n = int(seconds * RATE)
    phase = 0.0
    for i in range(n):
        t = i / n
        f = f0 * (f1 / f0) ** t
        phase += 2 * math.pi * f / RATE
        env = math.sin(math.pi * min(1.0, t * 1.0)) ** 0.7 * (1 - t) ** 0.5 if shape == "fade" else \
            min(1.0, t * 30) * (1 - t) ** 1.5
        v = math.sin(phase)
        if shape == "square":
            v = math.tanh(3 * v)
        out.append(gain * env * v)
    return out


def noise(seconds, seed, gain=0.3, lowpass=0.1, env=None):
    """Filtered noise (one-pole low-pass of coefficient `lowpass`), shaped by env(t in 0..1)."""
    rng = random.Random(seed)
    out, y = [], 0.0
    n = int(seconds * RATE)
    for i in range(n):
        y += lowpass * (rng.uniform(-1, 1) - y)
        e = env(i / n) if env else 1.0
        out.append(gain * e * y)
    return out


def finish(buf, peak=0.8, fade=0.01):
    """Normalises to `peak` and fades the last `fade` seconds so no clip ends on a click."""
    m = max(1e-9, max(abs(v) for v in buf))
    k = peak / m
    n = len(buf)
    f = int(fade * RATE)
    out = []
    for i, v in enumerate(buf):
        g = 1.0 if i < n - f else (n - i) / f
        out.append(v * k * g)
    return out


def bessel_i0(x):
    """The modified Bessel function I0, for the Kaiser window."""
    total, term, k = 1.0, 1.0, 1
    while term > 1e-12 * total:
        term *= (x / (2 * k)) ** 2
        total += term
        k += 1
    return total


KAISER_BETA = 6.8  # about 70 dB down in the stop band
STOP_DB = 70.0


class LowPass:
    """A Kaiser-windowed sinc that keeps what lies under 0.45 of `rate` and takes out what lies
    over its half, read at any fraction of a sample between the made clip's samples."""

    def __init__(self, rate):
        self.cut = 0.475 * rate / RATE  # cycles per sample of the made clip, at the middle of the slope
        width = 0.05 * rate / RATE
        self.half = int(math.ceil((STOP_DB - 8) / (2.285 * 2 * math.pi * width) / 2))
        self.kernels = {}

    def kernel(self, frac):
        """Taps for the samples at -half+1 .. half of a point `frac` (0 <= frac < 1) past one."""
        key = frac
        if key not in self.kernels:
            taps, norm = [], bessel_i0(KAISER_BETA)
            for n in range(-self.half + 1, self.half + 1):
                t = n - frac
                u = t / (self.half + 1)
                w = bessel_i0(KAISER_BETA * math.sqrt(max(0.0, 1 - u * u))) / norm
                arg = 2 * math.pi * self.cut * t
                taps.append(w * (2 * self.cut if t == 0 else math.sin(arg) / (math.pi * t)))
            self.kernels[key] = taps
        return self.kernels[key]

    def at(self, buf, whole, frac):
        """The filtered clip at sample `whole` + `frac`; silence outside the clip."""
        lo = whole - self.half + 1
        taps = self.kernel(frac)
        if lo >= 0 and lo + len(taps) <= len(buf):
            return sum(map(float.__mul__, taps, buf[lo:lo + len(taps)]))
        return sum(h * buf[lo + i] for i, h in enumerate(taps) if 0 <= lo + i < len(buf))


def lost_db(buf, rate):
    """How much of the clip's energy (dB) lies where storing it at `rate` would take it out."""
    if rate >= RATE:
        return -math.inf
    lp = LowPass(rate)
    total = sum(v * v for v in buf)
    rest = sum((v - lp.at(buf, i, 0.0)) ** 2 for i, v in enumerate(buf))
    return 10 * math.log10(max(rest, 1e-30) / max(total, 1e-30))


def store_rate(buf):
    """The lowest rate that keeps the clip whole."""
    for rate in STORE_RATES:
        if lost_db(buf, rate) < LOST_DB:
            return rate
    return RATE


def resample(buf, rate):
    """The clip at `rate`, low-passed first so nothing folds back under the new half-rate."""
    if rate == RATE:
        return list(buf)
    lp = LowPass(rate)
    step = Fraction(RATE, rate)
    count = int(math.ceil(len(buf) / step))
    out = []
    for k in range(count):
        pos = k * step
        whole = pos.numerator // pos.denominator
        out.append(lp.at(buf, whole, float(pos - whole)))
    return out


def pcm16(samples):
    """Floats in [-1, 1] as 16-bit sample values."""
    return [max(-32767, min(32767, int(round(v * 32767)))) for v in samples]


MULAW_BIAS = 132  # added to the magnitude so that every exponent starts on a power of two
MULAW_CLIP = 32635  # the largest magnitude that still fits once biased


def mulaw_byte(sample):
    """One 16-bit sample as a G.711 mu-law byte: sign, 3-bit exponent and 4-bit mantissa of the
    biased magnitude, stored inverted. The bits below the mantissa are dropped: the decoder puts
    back the middle of the step, so the error stays within half a step."""
    sign = 0x80 if sample < 0 else 0
    magnitude = min(abs(sample), MULAW_CLIP) + MULAW_BIAS
    exponent = magnitude.bit_length() - 8
    mantissa = (magnitude >> (exponent + 3)) & 0x0F
    return ~(sign | exponent << 4 | mantissa) & 0xFF


def riff_chunk(tag, body):
    return tag + struct.pack("<I", len(body)) + body + (b"\0" if len(body) % 2 else b"")


MULAW_ZERO = mulaw_byte(0)


def write_wav(path, samples):
    """A mu-law WAV at the clip's store rate: fmt (format 7, one byte a sample, no extension),
    fact with the sample count, which a format other than PCM must carry, then the data. Trailing
    samples under the quantiser's first step are silence and left out."""
    rate = store_rate(samples)
    data = bytes(mulaw_byte(v) for v in pcm16(resample(samples, rate))).rstrip(bytes([MULAW_ZERO]))
    fmt = struct.pack("<HHIIHHH", 7, 1, rate, rate, 1, 8, 0)
    body = (b"WAVE" + riff_chunk(b"fmt ", fmt) + riff_chunk(b"fact", struct.pack("<I", len(data)))
            + riff_chunk(b"data", data))
    with open(path, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", len(body)) + body)


def wav_length(path):
    """Length in seconds and rate of a clip written by write_wav, from its fact chunk and fmt."""
    with open(path, "rb") as f:
        b = f.read()
    at, rate, frames = 12, 0, 0
    while at + 8 <= len(b):
        tag, size = b[at:at + 4], struct.unpack_from("<I", b, at + 4)[0]
        if tag == b"fmt ":
            rate = struct.unpack_from("<I", b, at + 12)[0]
        elif tag == b"fact":
            frames = struct.unpack_from("<I", b, at + 8)[0]
        at += 8 + size + size % 2
    return frames / rate, rate


# ---------------------------------------------------------------- the cues

@sound("Sounds/AudioPaired", "pickup chime: two quick rising bell notes (E6, B6)",
       "MainGameD, MainGame (cue AudioIdPaired, volume 0.5)")
def paired():
    buf = []
    mix_into(buf, bell(note(88), 0.30, 0.5, 9.0), 0.0)
    mix_into(buf, bell(note(95), 0.35, 0.5, 8.0), 0.07)
    return finish(buf, 0.75)


@sound("Sounds/AudioDick", "short wooden tick",
       "MainGameD, MainGame (cue AudioIdDick)")
def dick():
    buf = pluck(note(84), 0.09, 0.6, 45.0)
    mix_into(buf, noise(0.02, 2, 0.3, 0.5, lambda t: 1 - t), 0.0)
    return finish(buf, 0.7)


@sound("Sounds/AudioReshuffle", "airy whoosh with a rising sparkle of notes",
       "MainGameD, MainGame (cue AudioIdReshuffle)")
def reshuffle():
    buf = noise(0.5, 3, 0.5, 0.08, lambda t: math.sin(math.pi * t) ** 2)
    for i, n in enumerate([79, 83, 86, 91]):
        mix_into(buf, bell(note(n), 0.2, 0.18, 14.0), 0.08 + i * 0.07)
    return finish(buf, 0.7)


@sound("Sounds/AudioCompleted", "win jingle: C major arpeggio up to a bright held chord",
       "MainGameD, MainGame (cue AudioIdCompleted, volume 0.4)")
def completed():
    buf = []
    for i, n in enumerate([72, 76, 79, 84]):
        mix_into(buf, pluck(note(n), 0.35, 0.45, 7.0), i * 0.11)
    for n in (72, 76, 79, 84, 88):
        mix_into(buf, bell(note(n), 1.1, 0.22, 3.2, 0.25), 0.46)
    return finish(buf, 0.8)


@sound("Sounds/AudioGameOver", "lose sound: a soft descending minor phrase with a low glide",
       "MainGameD, MainGame (cue AudioIdGameOver, volume 0.95)")
def game_over():
    buf = []
    for i, n in enumerate([67, 63, 60]):
        mix_into(buf, pluck(note(n), 0.45, 0.45, 5.5), i * 0.22)
    mix_into(buf, sweep(note(55), note(48), 0.6, 0.35, "fade"), 0.62)
    return finish(buf, 0.75, 0.05)


@sound("Sounds/AudioGood", "bright reward: three-note bell run with a shimmer",
       "MainGameD, MainGame (cue AudioIdGood)")
def good():
    buf = []
    for i, n in enumerate([84, 88, 91]):
        mix_into(buf, bell(note(n), 0.4, 0.4, 7.0), i * 0.06)
    mix_into(buf, bell(note(96), 0.5, 0.25, 6.0, 0.5), 0.18)
    return finish(buf, 0.75)


@sound("Sounds/AudioFail", "soft low double buzz",
       "MainGameD, MainGame (cue AudioIdFail)")
def fail():
    buf = []
    mix_into(buf, sweep(note(50), note(48), 0.14, 0.4, "square"), 0.0)
    mix_into(buf, sweep(note(47), note(45), 0.18, 0.4, "square"), 0.16)
    return finish(buf, 0.6)


@sound("Sounds/AudioStart", "start sound: a rising whoop into a ding",
       "MainGameD (cue AudioIdStart, volume 0.5)")
def start():
    buf = sweep(note(60), note(84), 0.28, 0.35)
    mix_into(buf, bell(note(84), 0.5, 0.45, 5.0), 0.24)
    mix_into(buf, bell(note(91), 0.45, 0.25, 6.0), 0.24)
    return finish(buf, 0.75)


@sound("Sounds/AudioHint", "gentle two-tone bell, high then low",
       "MainGameD, MainGame (cue AudioIdHint)")
def hint():
    buf = []
    mix_into(buf, bell(note(86), 0.4, 0.4, 6.0), 0.0)
    mix_into(buf, bell(note(81), 0.45, 0.4, 6.0), 0.14)
    return finish(buf, 0.7)


@sound("Sounds/AudioNoPair", "muted low thud",
       "MainGameD, MainGame (clip field AudioNoPair; the cue is never played)")
def no_pair():
    buf = pluck(note(45), 0.2, 0.6, 20.0)
    mix_into(buf, noise(0.05, 5, 0.3, 0.05, lambda t: 1 - t), 0.0)
    return finish(buf, 0.6)


@sound("Sounds/AudioSiii", "thin rising shimmer (\"siii\")",
       "MainGameD, MainGame (cue AudioIdSiii, volume 0.08)")
def siii():
    buf = sweep(note(90), note(102), 0.45, 0.3, "fade")
    mix_into(buf, noise(0.45, 7, 0.15, 0.6, lambda t: math.sin(math.pi * t)), 0.0)
    return finish(buf, 0.7, 0.04)


@sound("Sounds/Click", "button click: a tiny soft pop",
       "every scene (every button and toggle a player presses)")
def click():
    buf = pluck(note(96), 0.05, 0.5, 80.0)
    mix_into(buf, sweep(note(79), note(72), 0.03, 0.3), 0.0)
    return finish(buf, 0.6, 0.005)


# The pick-up cue: a soft pluck one step higher on a major pentatonic scale for every piece of a
# streak, so a run of takes climbs; the game plays Pick1 for a single take and up to Pick8.
PICK_STEPS = [0, 2, 4, 7, 9, 12, 14, 16]

for _i, _step in enumerate(PICK_STEPS):
    sound("Sounds/Pick%d" % (_i + 1), "pick-up: soft pluck, step %d of a rising pentatonic run" % (_i + 1),
          "MainGameD (every collectible taken)")(
        lambda s=_step: finish(pluck(note(76 + s), 0.16, 0.45, 22.0) + silence(0.01), 0.55, 0.01))

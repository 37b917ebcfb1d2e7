"""The game's sound clips, synthesised: soft bells, plucks and filtered noise, stored as 8-bit
G.711 mu-law mono 22.05 kHz WAV (half of 16-bit PCM, which barely compresses in the download, at
about 37 dB signal to noise). SOUNDS lists them with what they are and where they are played."""

import math
import random
import struct

RATE = 22050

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


def write_wav(path, samples):
    """A mu-law WAV: fmt (format 7, one byte a sample, no extension), fact with the sample count,
    which a format other than PCM must carry, then the data."""
    pcm = pcm16(samples)
    fmt = struct.pack("<HHIIHHH", 7, 1, RATE, RATE, 1, 8, 0)
    body = (b"WAVE" + riff_chunk(b"fmt ", fmt) + riff_chunk(b"fact", struct.pack("<I", len(pcm)))
            + riff_chunk(b"data", bytes(mulaw_byte(v) for v in pcm)))
    with open(path, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", len(body)) + body)


def wav_seconds(path):
    """Length of a clip written by write_wav, from its fact chunk and rate."""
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
    return frames / rate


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

"""The demo's sounds, synthesised here: short effects (16-bit, 22 050 Hz) and a looping tune (8-bit,
11 025 Hz, to stay small), all mono WAV."""
import math
import struct


def wav(samples, rate, bits):
    """samples in -1..1."""
    if bits == 16:
        data = b"".join(struct.pack("<h", int(round(max(-1.0, min(1.0, s)) * 32000))) for s in samples)
    else:
        data = bytes(int(round(128 + max(-1.0, min(1.0, s)) * 120)) for s in samples)
    block = bits // 8
    fmt = struct.pack("<HHIIHH", 1, 1, rate, rate * block, block, bits)
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(data)) + data
    if len(data) % 2:
        body += b"\x00"
    return b"RIFF" + struct.pack("<I", len(body)) + body


def square(phase, duty=0.5):
    return 1.0 if (phase % 1.0) < duty else -1.0


def envelope(t, length, attack=0.005, release=0.05):
    if t < attack:
        return t / attack
    if t > length - release:
        return max(0.0, (length - t) / release)
    return 1.0


def tone(notes, rate, volume=0.5, duty=0.5, glide=False):
    """notes: (frequency or 0, seconds); with glide each note slides to the next's pitch."""
    out = []
    phase = 0.0
    for i, (freq, length) in enumerate(notes):
        n = int(rate * length)
        target = notes[i + 1][0] if glide and i + 1 < len(notes) else freq
        for k in range(n):
            t = k / rate
            f = freq + (target - freq) * (k / n) if glide else freq
            phase += f / rate
            out.append(volume * envelope(t, length) * (square(phase, duty) if f else 0.0))
    return out


def click():
    rate = 22050
    return wav(tone([(1400, 0.03), (900, 0.03)], rate, 0.35, 0.25), rate, 16)


def pickup():
    rate = 22050
    return wav(tone([(880, 0.05), (1175, 0.05), (1568, 0.09)], rate, 0.35, 0.5), rate, 16)


def hit():
    rate = 22050
    out = []
    seed = 1
    for k in range(int(rate * 0.25)):
        seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
        t = k / rate
        noise = (seed / 0x7FFFFFFF) * 2 - 1
        buzz = square(t * (220 - 500 * t))
        out.append(0.4 * envelope(t, 0.25, 0.002, 0.12) * (0.6 * buzz + 0.4 * noise))
    return wav(out, rate, 16)


def game_over():
    rate = 22050
    return wav(tone([(784, 0.15), (659, 0.15), (523, 0.15), (392, 0.4)], rate, 0.35, 0.5), rate, 16)


NOTE = {"C4": 261.63, "D4": 293.66, "E4": 329.63, "F4": 349.23, "G4": 392.0, "A4": 440.0, "B4": 493.88,
        "C5": 523.25, "D5": 587.33, "E5": 659.25, "G5": 783.99, "C3": 130.81, "F3": 174.61, "G3": 196.0,
        "A3": 220.0, "-": 0.0}


def music():
    """Eight bars at 120 beats a minute (eight seconds) that loop without a seam: a lead over a bass."""
    rate = 11025
    beat = 0.5
    lead = ("E5 - G5 E5 D5 - C5 - D5 E5 D5 C5 A4 - G4 - "
            "C5 - E5 C5 D5 - G4 - A4 C5 B4 A4 G4 - - -").split()
    bass = "C3 G3 C3 G3 F3 C3 F3 C3 A3 E4 A3 E4 G3 D4 G3 D4".split()
    length = int(rate * beat / 2 * len(lead))
    out = [0.0] * length

    def add(voice, step, volume, duty):
        phase = 0.0
        for i, name in enumerate(voice):
            freq = NOTE[name]
            start = int(i * step * rate)
            n = int(step * rate)
            for k in range(n):
                if start + k >= length:
                    break
                phase += freq / rate
                if freq:
                    out[start + k] += volume * envelope(k / rate, step, 0.004, 0.03) * square(phase, duty)

    add(lead, beat / 2, 0.28, 0.25)
    add(bass, beat, 0.22, 0.5)
    return wav(out, rate, 8)


def make_all():
    return {"click.wav": click(), "pickup.wav": pickup(), "hit.wav": hit(), "over.wav": game_over(),
            "music.wav": music()}

#!/usr/bin/env python3
"""Synthesises the game's sound effects and music loops into assets/sounds/.

Pure Python (standard library only) and seeded, so every run writes the same files:

    python3 tools/sounds/generate_sounds.py [output-folder]

Pieces are wooden clacks (filtered noise plus damped modes), effects are soft mallet and bell tones, and the
two music loops are short chord progressions whose release tails wrap round to the start, so they loop
without a click.
"""

import json
import math
import random
import struct
import sys
import wave
from pathlib import Path

RATE = 22050


def silence(seconds):
    return [0.0] * int(seconds * RATE)


def mix_into(buffer, sound, at_seconds, gain=1.0, wrap=False):
    start = int(at_seconds * RATE)
    size = len(buffer)
    for i, value in enumerate(sound):
        j = start + i
        if j >= size:
            if not wrap:
                break
            j %= size
        buffer[j] += value * gain


def note_frequency(semitones_from_a4):
    return 440.0 * 2.0 ** (semitones_from_a4 / 12.0)


NOTE_INDEX = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}


def pitch(name):
    """'C5', 'F#4', 'Bb3' -> frequency in Hz."""
    letter, rest = name[0], name[1:]
    offset = 0
    while rest and rest[0] in "#b":
        offset += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    octave = int(rest)
    return note_frequency(NOTE_INDEX[letter] + offset + (octave - 4) * 12)


def clack(rng, base=700.0, length=0.09, brightness=0.5, weight=1.0):
    """A piece set down on a wooden board: a noise transient and a few damped body modes."""
    count = int(length * RATE)
    modes = [(base, 1.0, 55.0), (base * 2.31, 0.45, 80.0), (base * 3.9, 0.2, 120.0), (base * 0.52, 0.5 * weight, 35.0)]
    phases = [rng.random() * math.tau for _ in modes]
    out = []
    low = 0.0
    for i in range(count):
        t = i / RATE
        noise = rng.uniform(-1.0, 1.0) * math.exp(-t * 260.0)
        low += (noise - low) * (0.15 + 0.6 * brightness)
        body = sum(a * math.exp(-t * d) * math.sin(math.tau * f * t + p) for (f, a, d), p in zip(modes, phases))
        attack = min(1.0, i / (0.0015 * RATE))
        out.append(attack * (0.55 * body + 0.9 * low))
    return out


def mallet(freq, length=0.5, decay=7.0, harmonics=((1, 1.0), (4.0, 0.18), (9.2, 0.05))):
    """A soft marimba-like tone."""
    count = int(length * RATE)
    out = []
    for i in range(count):
        t = i / RATE
        attack = min(1.0, i / (0.004 * RATE))
        value = sum(a * math.exp(-t * decay * (1 + 0.8 * (k - 1))) * math.sin(math.tau * freq * k * t)
                    for k, a in harmonics)
        out.append(attack * value)
    return out


def bell(freq, length=1.2, decay=3.5):
    return mallet(freq, length, decay, ((1, 1.0), (2.0, 0.35), (3.01, 0.18), (4.2, 0.08)))


def epiano(freq, length, decay=2.2):
    """A mellow electric-piano voice for the music: sine, soft second harmonic and a little tremolo."""
    count = int(length * RATE)
    out = []
    for i in range(count):
        t = i / RATE
        attack = min(1.0, i / (0.01 * RATE))
        release = min(1.0, (count - i) / (0.08 * RATE))
        tremolo = 1.0 + 0.06 * math.sin(math.tau * 4.5 * t)
        value = (math.sin(math.tau * freq * t) + 0.25 * math.exp(-t * 3) * math.sin(math.tau * 2 * freq * t)
                 + 0.06 * math.sin(math.tau * 3 * freq * t))
        out.append(attack * release * tremolo * math.exp(-t * decay) * value)
    return out


def pad(freq, length):
    """A slow swell of two slightly detuned sines for the game music."""
    count = int(length * RATE)
    out = []
    for i in range(count):
        t = i / RATE
        envelope = math.sin(math.pi * i / count) ** 2
        value = math.sin(math.tau * freq * t) + 0.6 * math.sin(math.tau * freq * 1.003 * t + 1.0)
        out.append(envelope * value)
    return out


def lowpass(samples, amount, circular=False):
    state = 0.0
    if circular:
        # Settle the filter on one pass first, so a loop's end runs smoothly into its start.
        for value in samples:
            state += (value - state) * amount
    out = []
    for value in samples:
        state += (value - state) * amount
        out.append(state)
    return out


def normalise(samples, peak_db):
    peak = max(1e-9, max(abs(v) for v in samples))
    gain = 10 ** (peak_db / 20.0) / peak
    return [v * gain for v in samples]


def fade_out(samples, seconds):
    count = min(len(samples), int(seconds * RATE))
    for i in range(count):
        samples[len(samples) - count + i] *= 1.0 - i / count
    return samples


def write_wav(path, samples):
    with wave.open(str(path), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        frames = b"".join(struct.pack("<h", max(-32767, min(32767, int(v * 32767)))) for v in samples)
        out.writeframes(frames)


def effects(rng):
    sounds = {}
    for index, (base, bright) in enumerate([(690, 0.45), (760, 0.55), (640, 0.4), (820, 0.6)], start=1):
        sounds[f"move_{index}"] = normalise(clack(rng, base, 0.1, bright), -3)

    capture = silence(0.2)
    mix_into(capture, clack(rng, 560, 0.12, 0.7, 1.4), 0.0)
    mix_into(capture, clack(rng, 900, 0.08, 0.8), 0.045, 0.6)
    sounds["capture"] = normalise(capture, -2)

    castling = silence(0.26)
    mix_into(castling, clack(rng, 720, 0.1, 0.5), 0.0)
    mix_into(castling, clack(rng, 610, 0.1, 0.45), 0.12, 0.85)
    sounds["castling"] = normalise(castling, -3)

    promotion = silence(0.9)
    for step, name in enumerate(["C5", "E5", "G5", "C6"]):
        mix_into(promotion, bell(pitch(name), 0.6, 5.0), step * 0.075, 0.7 + 0.1 * step)
    sounds["promotion"] = normalise(fade_out(promotion, 0.1), -4)

    check = silence(0.45)
    mix_into(check, mallet(pitch("E5"), 0.3, 9.0), 0.0)
    mix_into(check, mallet(pitch("A5"), 0.3, 9.0), 0.09, 0.9)
    sounds["check"] = normalise(check, -4)

    win = silence(2.0)
    for step, name in enumerate(["G4", "C5", "E5", "G5"]):
        mix_into(win, bell(pitch(name), 0.8, 4.0), step * 0.11, 0.8)
    for name in ["C5", "E5", "G5", "C6"]:
        mix_into(win, bell(pitch(name), 1.5, 2.2), 0.5, 0.45)
    sounds["win"] = normalise(fade_out(win, 0.3), -3)

    sounds["tap"] = normalise(lowpass(mallet(1480, 0.05, 60.0), 0.6), -8)

    illegal = silence(0.3)
    mix_into(illegal, lowpass(mallet(pitch("D4"), 0.16, 18.0), 0.4), 0.0)
    mix_into(illegal, lowpass(mallet(pitch("A3"), 0.18, 16.0), 0.4), 0.08, 0.9)
    sounds["illegal_move"] = normalise(illegal, -5)

    sounds["slider"] = normalise(lowpass(mallet(2200, 0.03, 120.0), 0.7), -12)
    return sounds


def menu_music():
    """Four bars at 84 beats a minute: Cmaj7, Am7, Fmaj7, G6 with a gentle arpeggio and a bass note."""
    beat = 60.0 / 84.0
    length = 16 * beat
    track = silence(length)
    chords = [["C4", "E4", "G4", "B4"], ["A3", "C4", "E4", "G4"], ["F3", "A3", "C4", "E4"], ["G3", "B3", "D4", "E4"]]
    basses = ["C3", "A2", "F2", "G2"]
    arpeggio = [0, 2, 1, 3, 2, 1, 3, 2]
    for bar, (chord, bass) in enumerate(zip(chords, basses)):
        start = bar * 4 * beat
        mix_into(track, epiano(pitch(bass), 4 * beat, 0.9), start, 0.5, wrap=True)
        for name in chord:
            mix_into(track, epiano(pitch(name), 2.5 * beat, 1.4), start, 0.16, wrap=True)
        for step, index in enumerate(arpeggio):
            name = chord[index]
            frequency = pitch(name) * 2
            mix_into(track, mallet(frequency, 0.9, 4.5), start + step * beat / 2, 0.22, wrap=True)
    return normalise(lowpass(track, 0.5, circular=True), -6)


def game_music():
    """A quiet, slow pad under sparse bell notes: Dm9, Bbmaj7, Gm9, A7sus4, one chord every three seconds."""
    chord_length = 3.0
    chords = [["D3", "F3", "A3", "E4"], ["Bb2", "D3", "F3", "A3"], ["G2", "Bb2", "D3", "A3"], ["A2", "D3", "E3", "G3"]]
    melody = [("A4", 0.5), ("F4", 1.9), ("D5", 3.4), ("A4", 5.1), ("G4", 6.6), ("Bb4", 8.2), ("E4", 9.6), ("A4", 10.9)]
    length = chord_length * len(chords)
    track = silence(length)
    for index, chord in enumerate(chords):
        start = index * chord_length - 0.6
        for name in chord:
            mix_into(track, pad(pitch(name), chord_length + 1.2), start % length, 0.12, wrap=True)
    for name, at in melody:
        mix_into(track, bell(pitch(name), 2.4, 1.6), at, 0.18, wrap=True)
    return normalise(lowpass(track, 0.35, circular=True), -8)


def main():
    output = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parents[2] / "assets" / "sounds"
    output.mkdir(parents=True, exist_ok=True)
    rng = random.Random(20261226)
    sounds = effects(rng)
    sounds["music_menu"] = menu_music()
    sounds["music_game"] = game_music()
    for name, samples in sounds.items():
        if not name.startswith("music_"):
            fade_out(samples, 0.005)  # no click where a clip stops
        write_wav(output / f"{name}.wav", samples)

    settings = {
        "m_moves": [f"move_{i}.wav" for i in range(1, 5)],
        "m_checkmate": "check.wav",
        "m_castling": "castling.wav",
        "m_capture": "capture.wav",
        "m_illegalMove": "illegal_move.wav",
        "m_promotion": "promotion.wav",
        "m_winGame": "win.wav",
        "m_tap": "tap.wav",
        "m_slider": "slider.wav",
        "m_musicMenu": "music_menu.wav",
        "m_musicGameplay": ["music_game.wav"],
    }
    with open(output / "AudioSettings.json", "w", encoding="utf-8") as out:
        json.dump(settings, out, indent=2)
        out.write("\n")


if __name__ == "__main__":
    main()

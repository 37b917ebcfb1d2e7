#!/usr/bin/env python3
"""The soak benchmark: the bot plays all 360 levels (120 of each difficulty) through the real
scenes, and the resident memory of the game is sampled after every level. Prints the samples
every 20 levels and the growth per level (least squares over all levels after the first ten),
per difficulty and over the whole run.

bench/soak.py GLEANER [LEVELS_PER_DIFFICULTY]"""
import subprocess
import sys
import tempfile


def rss_kb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def slope(samples):
    n = len(samples)
    if n < 2:
        return 0.0
    mx = (n - 1) / 2
    my = sum(samples) / n
    num = sum((i - mx) * (y - my) for i, y in enumerate(samples))
    den = sum((i - mx) ** 2 for i in range(n))
    return num / den


def main():
    binary = sys.argv[1]
    levels = int(sys.argv[2]) if len(sys.argv) > 2 else 120
    total_won = 0
    for difficulty in range(3):
        with tempfile.TemporaryDirectory(prefix="gleaner-soak-") as data:
            game = subprocess.Popen([binary, "--headless", "--autoplay", "--difficulty", str(difficulty),
                                     "--levels", f"1-{levels}", "--data-dir", data],
                                    stdout=subprocess.PIPE, text=True)
            samples = []
            for line in game.stdout:
                if line.startswith("autoplay level "):
                    samples.append(rss_kb(game.pid))
                    total_won += " won," in line
                    if len(samples) % 20 == 0:
                        print(f"soak difficulty {difficulty} level {len(samples)}: rss {samples[-1] / 1024:.1f} MB",
                              flush=True)
            game.wait()
        steady = samples[10:] if len(samples) > 12 else samples
        print(f"soak difficulty {difficulty}: {len(samples)} levels, rss {samples[0] / 1024:.1f} MB after the first, "
              f"{samples[-1] / 1024:.1f} MB after the last, growth {slope(steady):.1f} KB per level", flush=True)
    print(f"soak summary: {3 * levels} levels, {total_won} won")


if __name__ == "__main__":
    main()

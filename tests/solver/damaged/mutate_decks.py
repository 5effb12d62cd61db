#!/usr/bin/env python3
"""Sends seeded mutations of bundled decks through one solver program and checks that every
run ends by itself, within its time, with a status of its own (no signal), and without a
sanitizer report.

    mutate_decks.py <program> <work directory> <runs> <seed> <deck>...
"""
import concurrent.futures
import os
import random
import shutil
import subprocess
import sys
import time

EXTREMES = ["0", "-1", "1e308", "-1e308", "nan", "inf", "1e-320", "99999999", "-2147483649",
            "2147483648", "100001", "250001", "0x10", "1,5", "", "abc"]
STATUSES = {0, 1, 2, 232}
TIMEOUT = 60


def mutate(lines, rng):
    lines = list(lines)
    for _ in range(rng.randint(1, 4)):
        if not lines:
            break
        i = rng.randrange(len(lines))
        op = rng.randrange(9)
        if op == 0:
            del lines[i]
        elif op == 1:
            lines.insert(rng.randrange(len(lines) + 1), lines[i])
        elif op == 2:
            j = rng.randrange(len(lines))
            lines[i], lines[j] = lines[j], lines[i]
        elif op in (3, 4):
            words = lines[i].split()
            if words:
                k = rng.randrange(len(words))
                words[k] = rng.choice(EXTREMES)
                lines[i] = " " + " ".join(words) + "\n"
        elif op == 5:
            lines[i] = lines[i].upper()
        elif op == 6:
            text = lines[i]
            if text:
                k = rng.randrange(len(text))
                lines[i] = text[:k] + chr(rng.randrange(1, 256)) + text[k + 1:]
        elif op == 7:
            del lines[i:]
        else:
            lines.insert(i, "x" * rng.randint(200, 600) + "\n")
    return lines


def run_one(program, work, index, text):
    directory = os.path.join(work, "run%05d" % index)
    os.makedirs(directory, exist_ok=True)
    with open(os.path.join(directory, "m.tul"), "w", encoding="latin-1") as deck:
        deck.write(text)
    started = time.monotonic()
    try:
        done = subprocess.run([program, "-file", "m.tul"], cwd=directory, capture_output=True,
                              timeout=TIMEOUT)
    except subprocess.TimeoutExpired:
        return index, "no end within %d s" % TIMEOUT, 0.0, None
    elapsed = time.monotonic() - started
    err = done.stderr.decode("latin-1")
    problem = None
    if done.returncode < 0:
        problem = "signal %d" % -done.returncode
    elif done.returncode not in STATUSES:
        problem = "status %d" % done.returncode
    elif "Sanitizer" in err or "runtime error:" in err:
        problem = "sanitizer report: " + err[:400]
    if problem is None:
        shutil.rmtree(directory)
    return index, problem, elapsed, done.returncode


def main():
    program, work, runs, seed = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
    decks = []
    for path in sys.argv[5:]:
        with open(path, encoding="latin-1") as deck:
            decks.append(deck.readlines())
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    rng = random.Random(seed)
    jobs = [("".join(mutate(rng.choice(decks), rng))) for _ in range(runs)]
    problems = []
    longest = 0.0
    statuses = {}
    started = time.monotonic()
    workers = int(os.environ.get("MUTATE_JOBS", "3"))
    with concurrent.futures.ThreadPoolExecutor(workers) as pool:
        for index, problem, elapsed, status in pool.map(lambda a: run_one(program, work, *a),
                                                        enumerate(jobs)):
            longest = max(longest, elapsed)
            statuses[status] = statuses.get(status, 0) + 1
            if (index + 1) % 1000 == 0:
                print("%d runs, %d problems" % (index + 1, len(problems)), flush=True)
            if problem:
                problems.append((index, problem))
                print("run %d: %s" % (index, problem), flush=True)
    print("%d runs in %.0f s, longest %.1f s, %d problems (kept under %s); statuses %s" %
          (runs, time.monotonic() - started, longest, len(problems), work,
           ", ".join("%s: %d" % (k, v) for k, v in sorted(statuses.items(), key=str))))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Kills saving runs of Stackfort with SIGKILL at random moments and checks what they leave.

Each round starts one of three runs in a data folder of its own and kills it after a random
delay within the run's usual length:
  load   `stackfort save load` writing a record whose `exp` is the round's number;
  boot   a headless run of the game (through its boot, which loads, migrates and cleans up;
         with --input-script, that script's input, for example one that pays bills);
  fresh  the same headless run after its settings file was removed, so the boot keeps the
         save aside and writes a new game.
After every kill, every save file in the folder (the save and those kept aside) must pass
`stackfort save check`, a save that was there must still be there, and after a `load` round
the save holds either the record of the last round that completed or the new one. At the end, and whenever temporaries are left, a short
headless run (the next launch) must leave no temporary file of the save behind.

    tools/kill-save.py [--kills N] [--stackfort BIN] [--input-script FILE] [--seed N]

Exit 0 when every check held; the summary gives the counts.
"""
import argparse
import json
import os
import random
import signal
import subprocess
import sys
import tempfile
import time
from pathlib import Path

TEMPORARY_PREFIX = ".savedGame.bin.tmp-"


def parse_args():
    root = Path(__file__).resolve().parent.parent
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--kills", type=int, default=300, help="rounds, one kill each (default 300)")
    parser.add_argument("--stackfort", type=Path, default=root / "build/release/app/stackfort",
                        help="the game's executable (default: the release build's)")
    parser.add_argument("--input-script", type=Path, help="input script for the headless runs")
    parser.add_argument("--seconds", type=float, default=600.0,
                        help="run time the headless runs are given (they are killed long before)")
    parser.add_argument("--window", type=float, default=None,
                        help="seconds into a headless run within which it is killed "
                             "(default: twice the length of a one-frame launch)")
    parser.add_argument("--seed", type=int, default=None, help="seed of the kill moments")
    args = parser.parse_args()
    if not args.stackfort.is_file():
        parser.error(f"{args.stackfort}: no such executable (build it first)")
    if args.input_script is not None and not args.input_script.is_file():
        parser.error(f"{args.input_script}: no such input script")
    return args


class KillTest:
    def __init__(self, args, folder):
        self.args = args
        self.data = folder / "data"
        self.save = self.data / "savedGame.bin"
        self.json = folder / "record.json"
        self.rng = random.Random(args.seed)
        self.failures = []
        self.counts = {"load": 0, "boot": 0, "fresh": 0, "completed": 0, "temporaries left": 0,
                       "files checked": 0}
        self.usual = {}

    def command(self, *extra):
        return [str(self.args.stackfort), "--data-dir", str(self.data), *extra]

    def headless(self, *extra):
        command = self.command("--headless", *extra)
        if self.args.input_script is not None:
            command += ["--input-script", str(self.args.input_script)]
        return command

    def run(self, command):
        return subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)

    def fail(self, text):
        self.failures.append(text)
        print("FAIL:", text, file=sys.stderr)

    def record_exp(self, path):
        dumped = self.run(self.command("save", "dump", str(path)))
        if dumped.returncode != 0:
            return None
        return json.loads(dumped.stdout)["exp"]

    def write_record(self, exp):
        record = dict(self.base)
        record["exp"] = float(exp)
        self.json.write_text(json.dumps(record))

    def prepare(self):
        start = time.monotonic()
        launched = self.run(self.headless("--frames", "1"))
        boot = time.monotonic() - start
        if launched.returncode != 0 or not self.save.is_file():
            sys.exit(f"the first launch failed: {launched.stderr.strip()}")
        self.base = json.loads(self.run(self.command("save", "dump")).stdout)
        self.write_record(0)
        start = time.monotonic()
        self.run(self.command("save", "load", str(self.json)))
        # Kills land anywhere in a save-load, and in a headless run's boot and first frames
        # (or, with --window, as far into the run as an input script needs).
        self.usual = {"load": time.monotonic() - start, "boot": self.args.window or 2 * boot}
        self.usual["fresh"] = self.usual["boot"]
        self.last_completed = 0.0
        self.checked_aside = set()

    def command_for(self, kind, round_number):
        if kind == "load":
            self.write_record(round_number)
            return self.command("save", "load", str(self.json))
        return self.headless("--seconds", str(self.args.seconds))

    def temporaries(self):
        return sorted(p.name for p in self.data.iterdir() if p.name.startswith(TEMPORARY_PREFIX))

    def check_files(self, kind, round_number, existed):
        if not self.save.exists() and existed:
            # Even a boot whose settings were lost copies the old save aside and then replaces
            # it in one step, so there is no moment without a save.
            self.fail(f"round {round_number} ({kind}): {self.save} is gone")
        # A save kept aside is never written again: each is checked once.
        saves = [self.save] if self.save.exists() else []
        saves += [p for p in self.data.iterdir()
                  if p.name.startswith("savedGame.bin.") and p.name not in self.checked_aside]
        for path in saves:
            self.counts["files checked"] += 1
            checked = self.run(self.command("save", "check", str(path)))
            if checked.returncode != 0:
                self.fail(f"round {round_number} ({kind}): {checked.stderr.strip()}")
            if path != self.save:
                self.checked_aside.add(path.name)
        if kind == "load" and self.save.exists():
            exp = self.record_exp(self.save)
            if exp not in (self.last_completed, float(round_number)):
                self.fail(f"round {round_number}: the save holds the record {exp}, neither the last "
                          f"completed one ({self.last_completed}) nor the new one")

    def next_launch_cleans(self, why):
        launched = self.run(self.headless("--frames", "1"))
        if launched.returncode != 0:
            self.fail(f"the next launch ({why}) failed: {launched.stderr.strip()}")
        left = self.temporaries()
        if left:
            self.fail(f"the next launch ({why}) left {', '.join(left)}")
        self.remember_save()

    def remember_save(self):
        if self.save.exists():
            self.last_completed = self.record_exp(self.save)

    def round(self, number):
        kind = self.rng.choice(["load", "boot", "fresh"])
        self.counts[kind] += 1
        command = self.command_for(kind, number)
        if kind == "fresh":
            (self.data / "settings.json").unlink(missing_ok=True)
        existed = self.save.exists()
        process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(self.rng.uniform(0.0, self.usual[kind]))
        process.send_signal(signal.SIGKILL)
        if process.wait() == 0:
            self.counts["completed"] += 1
        self.check_files(kind, number, existed)
        self.remember_save()
        if self.temporaries():
            self.counts["temporaries left"] += 1
            self.next_launch_cleans(f"after round {number}")

    def main(self):
        self.prepare()
        for number in range(1, self.args.kills + 1):
            self.round(number)
        self.next_launch_cleans("at the end")
        print(f"{self.args.kills} kills: " + ", ".join(f"{k} {v}" for k, v in self.counts.items()))
        print("kill windows: " + ", ".join(f"{k} {v * 1000:.0f} ms" for k, v in self.usual.items()))
        if self.failures:
            print(f"{len(self.failures)} checks failed", file=sys.stderr)
            return 1
        print("every check held")
        return 0


def main():
    args = parse_args()
    with tempfile.TemporaryDirectory(prefix="stackfort-kill-") as folder:
        return KillTest(args, Path(folder)).main()


if __name__ == "__main__":
    sys.exit(main())

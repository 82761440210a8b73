#!/usr/bin/env python3
"""Draws the plots of a `stackfort simulate` folder as PNG files beside its summary.json.

    tools/plot-simulation.py DIR [--out PLOTS_DIR]

money.png       money earned, spent and carried over game time, one thin line per run
milestones.png  when each island's first tower, bridge and arrival came: median and the
                10th to 90th percentile, every remote config side by side
rules.png       (with several remote configs) the milestone medians of each config side by side

Each image is 1200 x 700 pixels.
"""
import argparse
import json
import math
import os
import sys

try:
    import matplotlib

    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
except ImportError:
    sys.exit("plot-simulation: matplotlib is missing (Debian package python3-matplotlib; "
             "tools/install-deps.sh installs it)")

SIZE = (12, 7)
DPI = 100
COLOURS = ["#2F80ED", "#EB5757", "#27AE60", "#F2994A", "#9B51E0", "#56CCF2"]


def read_json(path):
    try:
        with open(path, encoding="utf-8") as f:
            return json.load(f)
    except (OSError, ValueError) as e:
        sys.exit(f"plot-simulation: cannot read {path}: {e}")


def read_timeline(path):
    lines = []
    try:
        with open(path, encoding="utf-8") as f:
            for number, text in enumerate(f, 1):
                if text.strip():
                    try:
                        lines.append(json.loads(text))
                    except ValueError as e:
                        sys.exit(f"plot-simulation: {path}, line {number}: {e}")
    except OSError:
        pass
    return lines


def config_label(name, index):
    return os.path.splitext(os.path.basename(name))[0] if name else f"default {index}" if index else "default"


def plot_money(summary, out):
    fig, axes = plt.subplots(1, 2, figsize=SIZE, dpi=DPI)
    configs = [c.get("remoteConfig", "") for c in summary.get("configs", [])]
    for run in summary.get("runDirs", []):
        colour = COLOURS[configs.index(run.get("remoteConfig", "")) % len(COLOURS)]
        timeline = read_timeline(os.path.join(run["dir"], "timeline.jsonl"))
        hours = [line["minute"] / 60 for line in timeline]
        earned = [sum(line["earned"].values()) for line in timeline]
        spent = [sum(line["spent"].values()) for line in timeline]
        axes[0].plot(hours, earned, color=colour, alpha=0.6, linewidth=1)
        axes[0].plot(hours, spent, color=colour, alpha=0.6, linewidth=1, linestyle="--")
        axes[1].plot(hours, [line["carried"] for line in timeline], color=colour, alpha=0.5, linewidth=1)
    axes[0].set_title("Money earned (solid) and spent (dashed)")
    axes[1].set_title("Money carried")
    for ax in axes:
        ax.set_xlabel("game hours")
        ax.set_ylabel("bills")
        ax.grid(alpha=0.3)
    for i, name in enumerate(configs):
        axes[0].plot([], [], color=COLOURS[i % len(COLOURS)], label=config_label(name, i))
    axes[0].legend(loc="upper left")
    fig.tight_layout()
    fig.savefig(os.path.join(out, "money.png"), dpi=DPI)
    plt.close(fig)


def island_milestones(summary):
    names = []
    for i in range(summary.get("islands", 0)):
        for name in (f"island{i}FirstTower", f"bridge{i}", f"island{i}", f"island{i}TowersMax"):
            if any(name in c.get("milestones", {}) for c in summary.get("configs", [])):
                names.append(name)
    return names


def plot_milestones(summary, names, out, filename, title):
    fig, ax = plt.subplots(figsize=SIZE, dpi=DPI)
    configs = summary.get("configs", [])
    width = 0.8 / max(1, len(configs))
    for c, config in enumerate(configs):
        xs, medians, low, high, labels = [], [], [], [], []
        for n, name in enumerate(names):
            figures = config.get("milestones", {}).get(name)
            if not figures:
                continue
            median = figures["median"] / 60
            xs.append(n + (c - (len(configs) - 1) / 2) * width)
            medians.append(median)
            low.append(median - figures["p10"] / 60)
            high.append(figures["p90"] / 60 - median)
            labels.append(f'{figures["reached"]}/{config.get("runs", 0)}')
        colour = COLOURS[c % len(COLOURS)]
        ax.bar(xs, medians, width=width, color=colour, alpha=0.8,
               label=config_label(config.get("remoteConfig", ""), c))
        ax.errorbar(xs, medians, yerr=[low, high], fmt="none", ecolor="#333333", capsize=3)
        for x, y, label in zip(xs, medians, labels):
            ax.annotate(label, (x, y), textcoords="offset points", xytext=(0, 4), ha="center", fontsize=7)
    ax.set_xticks(range(len(names)))
    ax.set_xticklabels(names, rotation=35, ha="right", fontsize=8)
    ax.set_ylabel("game minutes (median, bars 10th to 90th percentile; runs that reached it)")
    ax.set_title(title)
    ax.grid(axis="y", alpha=0.3)
    ax.legend(loc="upper left")
    fig.tight_layout()
    fig.savefig(os.path.join(out, filename), dpi=DPI)
    plt.close(fig)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("dir", help="the --out folder of stackfort simulate")
    parser.add_argument("--out", help="where to write the PNG files (default: DIR)")
    args = parser.parse_args()
    summary = read_json(os.path.join(args.dir, "summary.json"))
    out = args.out or args.dir
    os.makedirs(out, exist_ok=True)
    plot_money(summary, out)
    names = island_milestones(summary)
    plot_milestones(summary, names, out, "milestones.png", "Milestones per island")
    written = ["money.png", "milestones.png"]
    if len(summary.get("configs", [])) > 1:
        every = []
        for config in summary["configs"]:
            for name in config.get("milestones", {}):
                if name not in every:
                    every.append(name)
        plot_milestones(summary, every, out, "rules.png", "Remote configs side by side")
        written.append("rules.png")
    print("plot-simulation: wrote " + ", ".join(os.path.join(out, name) for name in written))


if __name__ == "__main__":
    main()

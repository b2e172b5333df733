#!/usr/bin/python3
"""Draws the difficulty curve of the authored levels from the autoplay's levels table
(parkline --autoplay --report-md, or docs/levels.md, which holds the same table): the fewest
moves per level as bars, the trap ratio as a line on a second axis.

    tools/levels_chart.py TABLE.md OUT.png

It runs under Debian's /usr/bin/python3, whose python3-matplotlib tools/deps.sh installs.
"""
import re
import sys

import matplotlib

matplotlib.use("Agg")  # no display: the chart is written to a file
import matplotlib.pyplot as plt  # noqa: E402


def read_rows(path):
    """Level, minimum, budget and trap ratio (0..1) of each table row."""
    rows = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            if not re.match(r"^\| \d", line):
                continue
            cells = [c.strip() for c in line.strip().strip("|").split("|")]
            trap = re.match(r"^(\d+) % \((\d+)/(\d+)\)", cells[10])
            if not trap:
                sys.exit(f"levels_chart.py: {path}: level {cells[0]} has no trap ratio: {cells[10]!r}")
            traps, orders = int(trap.group(2)), int(trap.group(3))
            rows.append((int(cells[0]), int(cells[6].split()[0]), int(cells[5]), traps / orders if orders else 0.0))
    if not rows:
        sys.exit(f"levels_chart.py: {path} holds no levels table")
    return rows


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: levels_chart.py TABLE.md OUT.png")
    rows = read_rows(sys.argv[1])
    levels = [r[0] for r in rows]
    fig, moves = plt.subplots(figsize=(9, 4.2), dpi=100)
    moves.bar(levels, [r[2] for r in rows], color="#d9dde3", label="budget")
    moves.bar(levels, [r[1] for r in rows], color="#4a78b5", label="minimum moves")
    moves.set_xlabel("level")
    moves.set_ylabel("moves")
    moves.set_xticks(levels)
    moves.set_xlim(levels[0] - 0.6, levels[-1] + 0.6)
    traps = moves.twinx()
    traps.plot(levels, [100 * r[3] for r in rows], color="#d0533c", marker="o", label="trap ratio")
    traps.set_ylabel("trap ratio (% of first orders)")
    traps.set_ylim(0, 100)
    handles = moves.get_legend_handles_labels()[0] + traps.get_legend_handles_labels()[0]
    labels = moves.get_legend_handles_labels()[1] + traps.get_legend_handles_labels()[1]
    moves.legend(handles, labels, loc="upper left", frameon=False)
    moves.set_title("Levels 1 to 25: fewest moves, budget and trap ratio")
    fig.tight_layout()
    # Fixed metadata, so the same table always gives the same file.
    fig.savefig(sys.argv[2], metadata={"Software": None})
    print(f"levels_chart.py: drew {len(rows)} levels into {sys.argv[2]}")


if __name__ == "__main__":
    main()

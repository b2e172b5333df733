#!/usr/bin/env bash
# Writes the table of the authored levels into docs/levels.md and draws its chart into
# docs/levels-chart.png (tools/levels_chart.py): the autoplay plays levels 1-25 on a fresh
# store and reports each board with the fewest moves its planner found, the spare moves, the
# search effort and the trap ratio (parkline --autoplay --report-md). The table sits between
# the two marker lines in the file; the rest of the file stays as it is. The autoplay test
# fails while the file's table differs from what the autoplay reports.
#
#   tools/levels_table.sh [path/to/parkline]     (default: build/parkline)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
bin=${1:-$root/build/parkline}
doc=$root/docs/levels.md
begin='<!-- levels table: begin (tools/levels_table.sh) -->'
end='<!-- levels table: end -->'

[ -x "$bin" ] || { echo "levels_table.sh: no parkline at $bin (build it first)" >&2; exit 1; }
grep -qxF "$begin" "$doc" && grep -qxF "$end" "$doc" || { echo "levels_table.sh: $doc has no table markers" >&2; exit 1; }

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
if ! "$bin" --headless --autoplay --levels 1-25 --prefs "$tmp/prefs.json" --report-md "$tmp/table.md"; then
  echo "levels_table.sh: the autoplay did not complete every level; the table is left as it was" >&2
  exit 1
fi

awk -v begin="$begin" -v end="$end" -v table="$tmp/table.md" '
  $0 == begin { print; while ((getline line < table) > 0) print line; skip = 1; next }
  $0 == end   { skip = 0 }
  !skip       { print }
' "$doc" > "$tmp/levels.md"
mv "$tmp/levels.md" "$doc"
"$root/tools/levels_chart.py" "$tmp/table.md" "$root/docs/levels-chart.png"
echo "levels_table.sh: wrote the table of $(grep -c '^| [0-9]' "$tmp/table.md") levels into docs/levels.md"

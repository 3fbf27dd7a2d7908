#!/bin/bash
# Runs every benchmark, keeps their full output in the build folder and prints one table:
# path, ours, floor, ratio.
set -u
build=${1:-build}
log="$build/bench/last-run.txt"
: > "$log"
for b in "$build"/bench/bench_*; do
    [ -x "$b" ] || continue
    echo "running $(basename "$b")..." >&2
    echo "== $b" >> "$log"
    "$b" >> "$log" 2>&1 || echo "$(basename "$b") failed (see $log)" >&2
done
echo
{
    printf 'path\tours\tfloor\tratio\tgoal\tnote\n'
    grep -h '^@row' "$log" | cut -f2-
} | awk -F'\t' '{ for (i = 1; i <= NF; ++i) { cell[NR, i] = $i; if (length($i) > w[i]) w[i] = length($i) }
                    if (NF > nf) nf = NF }
              END { for (r = 1; r <= NR; ++r) { line = ""
                        for (i = 1; i <= nf; ++i) line = line sprintf("%-" w[i] + 2 "s", cell[r, i])
                        sub(/ +$/, "", line); print line } }'
echo
echo "full output: $log"

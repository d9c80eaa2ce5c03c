#!/usr/bin/env bash
# Runs the benchmark programs once on a tiny generated pack, with minimal timing, and checks the
# report comes out. Usage: smoke.sh BENCH_BINARY_DIR FONT_FILE GAME
set -euo pipefail
# A server of its own that never resets: a server whose last client leaves resets and refuses
# the next connection meanwhile, and these programs connect one after another.
if [ -z "${VAELMOOR_BENCH_SMOKE_XVFB:-}" ]; then
    # shellcheck source=scripts/lib/display.sh
    source "$(dirname "$0")/../scripts/lib/display.sh"
    status=0
    with_virtual_display env VAELMOOR_BENCH_SMOKE_XVFB=1 "$0" "$@" || status=$?
    exit "$status"
fi
bin=$1
font=$2
game=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$bin/vaelmoor-bench-gen" --out "$work/content" --font "$font" --tiny
quick=(--benchmark_min_time=0.001 --benchmark_repetitions=2 --benchmark_format=json)
"$bin/vaelmoor-bench-load" --pack="$work/content/load" "${quick[@]}" >"$work/load.json"
"$bin/vaelmoor-bench-load" --pack="$work/content/mixed" "${quick[@]}" >"$work/load-mixed.json"
"$bin/vaelmoor-bench-frame" --content="$work/content" "${quick[@]}" >"$work/frame.json"
"$bin/vaelmoor-bench-reload" --pack="$work/content/load" --benchmark_repetitions=2 \
    --benchmark_format=json >"$work/reload.json"
"$bin/vaelmoor-bench-startup" --root="$work/content/load" --runs=1 --log="$work/startup.log" \
    >"$work/startup.json"
"$bin/vaelmoor-bench-startup" --root="$work/content/mixed" --runs=1 --log="$work/startup.log" \
    >"$work/startup-mixed.json"
"$bin/vaelmoor-bench-phases" --root="$work/content/mixed" --runs=1 --log="$work/phases.log" \
    >"$work/phases.json" 2>"$work/phases.txt"
grep -q '"phase": "first frame: draw and present"' "$work/phases.json"
"$bin/vaelmoor-bench-idle" --root="$work/content/frame-10-shared" --runs=1 --seconds=0.3 \
    --log="$work/idle.log" >"$work/idle.json"
"$bin/vaelmoor-bench-input" --root="$work/content/frame-10-shared" --repetitions=2 \
    >"$work/input.json"
# The start seen from outside, in both roles of the Windows rows (the game here is Linux's).
for role in wine linux; do
    "$bin/vaelmoor-bench-window" --settle=0.5 --idle=0.2 -- "$game" | sed "s/^{/{\"role\":\"$role\",/"
done >"$work/wine.jsonl"
"$bin/vaelmoor-bench-report" --load="$work/load.json" --load="tiny mixed=$work/load-mixed.json" \
    --frame="$work/frame.json" --reload="$work/reload.json" --startup=tiny="$work/startup.json" \
    --startup="tiny mixed=$work/startup-mixed.json" --idle=tiny="$work/idle.json" \
    --input=tiny="$work/input.json" --target="Load (tiny mixed): LoadAll vs serial SFML loaders=0.6" \
    --wine="$work/wine.jsonl" --json="$work/results.json" --plot-data="$work/frame.dat"
grep -q '"figure": "Load' "$work/results.json"
grep -q '"figure": "Frame: 10 sprites, one texture each' "$work/results.json"
grep -q '"figure": "First frame: tiny' "$work/results.json"
grep -q '"figure": "Preview: one scene file saved' "$work/results.json"
grep -q '"figure": "Peak memory: tiny, against a floor drawing one texture' "$work/results.json"
grep -q '"figure": "Peak memory: tiny, against an empty window' "$work/results.json"
grep -q '"figure": "Idle CPU: tiny' "$work/results.json"
grep -q '"figure": "Input to frame: tiny' "$work/results.json"
grep -q '"figure": "Peak memory during loading: tiny mixed' "$work/results.json"
grep -q '"figure": "First frame: tiny mixed' "$work/results.json"
grep -q '"figure": "Windows under Wine, against Linux: start to the main menu' "$work/results.json"
grep -q '^10 ' "$work/frame.dat"

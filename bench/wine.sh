#!/usr/bin/env bash
# The Windows build under Wine against a Linux build, both seen from outside as a player sees them
# (vaelmoor-bench-window): start to the main menu's first frame, CPU at rest (the Wine server's
# share included), peak memory. Runs alternate, after one start of each to warm the caches; one
# Wine server and desktop for all, started here on the caller's display (use_wine): the first
# window after a server starts waits seconds for Wine's desktop, and a desktop that has ended
# keeps every start waiting ten. Needs a display; OpenAL's driver is the caller's.
# Usage: wine.sh METER WINDOWS_GAME LINUX_GAME RUNS > OUT.jsonl
# Prints a JSON object a run, the meter's with "role": "wine" or "linux".
set -euo pipefail
# shellcheck source=scripts/lib/common.sh
source "$(dirname "$0")/../scripts/lib/common.sh"
# shellcheck source=scripts/lib/windows.sh
source "$project_dir/scripts/lib/windows.sh"

meter=$1
windows_game=$2
linux_game=$3
runs=$4
stop_wine
use_wine
trap stop_wine EXIT
# This prefix's server, not another one on the machine.
also=()
for pid in $(pgrep -f wineserver || true); do
    if tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX"; then
        also=(--also="$pid")
    fi
done
"$meter" --idle=0.5 -- wine "$windows_game" >/dev/null
"$meter" --idle=0.5 -- "$linux_game" >/dev/null
for _ in $(seq "$runs"); do
    "$meter" --idle=5 "${also[@]}" -- wine "$windows_game" | sed 's/^{/{"role":"wine",/'
    "$meter" --idle=5 -- "$linux_game" | sed 's/^{/{"role":"linux",/'
done

#!/usr/bin/env bash
# The X server goes away under the running game, a track playing: the game ends at once with
# exit code 1 and one line naming the display, never with an abort (OpenAL's assertion in
# exit()'s handlers, now and then) nor Xlib's own words. Several runs, as the fault came and went.
# Usage: lost_display.sh GAME [RUNS]
set -euo pipefail

# shellcheck source=tests/support/game.sh
source "$(dirname "$0")/../support/game.sh"

game=$(realpath "$1")
runs=${2:-5}
export ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null}
make_work_dir
assets=$work/Assets
mkdir -p "$assets"/{Sprites,Backgrounds,Sounds,Music,Fonts,Text,Scenes}
echo '{"background": "", "music": "Music/theme"}' >"$assets/Scenes/main_menu.json"
silent_wav "$assets/Music/theme.wav" 60 8000 1
convert -size 8x8 xc:'#204060' "$assets/Backgrounds/loading.png"
ln -s "$game" "$work/vaelmoor"

# Runs inside with_virtual_display, which started the server $x_pid for display $DISPLAY.
run_case() { # run
    "$work/vaelmoor" >"$work/out.txt" 2>"$work/err.txt" &
    game_pid=$!
    for _ in $(seq 300); do
        [ -n "$(find_game_window "$game_pid")" ] && break
        kill -0 "$game_pid" 2>/dev/null || fail "run $1: the game ended before its window showed"
        sleep 0.1
    done
    sleep 0.5 # into the main loop
    kill -KILL "$x_pid"
    wait "$x_pid" 2>/dev/null || true
    x_pid=
    local status=0
    for _ in $(seq 100); do
        kill -0 "$game_pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$game_pid" 2>/dev/null && fail "run $1: still running 10 s after the display went"
    wait "$game_pid" || status=$?
    game_pid=
    [ "$status" -eq 1 ] || fail "run $1: exit code $status, expected 1"
    local lines
    lines=$(grep -v '^Setting vertical sync not supported$' "$work/err.txt" || true)
    [ "$lines" = "vaelmoor: error: lost the X display '$DISPLAY'" ] ||
        fail "run $1: not the one line naming the display '$DISPLAY'"
    [ "$(tail -n 1 "$work/out.txt")" = "Application::Run()" ] ||
        fail "run $1: the trace lines written before are lost"
    echo "ok    run $1: the display $DISPLAY went; exit code 1 and one line naming it"
}

for run in $(seq "$runs"); do
    status=0
    with_virtual_display run_case "$run" || status=$?
    [ "$status" -eq 0 ] || exit "$status"
done

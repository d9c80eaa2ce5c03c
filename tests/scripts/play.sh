#!/usr/bin/env bash
# What scripts/play starts once built (scripts/lib/play.sh), on the programs of BUILD_DIR: given
# an author's tree, the live preview of that tree, not the bundled game; without a display, the
# checker's findings on the tree and exit code 1 instead of a window.
# Usage: play.sh BUILD_DIR FONT
set -euo pipefail

# shellcheck source=tests/support/game.sh
source "$(dirname "$0")/../support/game.sh"
run_under_display "$0" "$@"

build_dir=$(realpath "$1")
font=$2
export ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null}
make_work_dir

# A tree of one colour that the bundled game never shows, and one slip for the checker to find.
tree=$work/mygame/Assets
mkdir -p "$tree"/{Sprites,Backgrounds,Sounds,Music,Fonts,Text,Scenes}
cp "$font" "$tree/Fonts/Roboto-Regular.ttf"
convert -size 16x9 'xc:#12c834' "$tree/Backgrounds/green.png"
echo '{"background": "Backgrounds/green", "music": ""}' >"$tree/Scenes/main_menu.json"
echo '{"background": "", "music": ""}' >"$tree/Scenes/exit.json"
echo '{"background": "Backgrounds/gren", "music": ""}' >"$tree/Scenes/escape.json"

play() { # [ARG...]: play_built as scripts/play calls it, in place of the (sub)shell
    exec bash -c 'source "$1/scripts/lib/common.sh" && source "$1/scripts/lib/play.sh" &&
             play_built "${@:2}"' play "$(cd "$(dirname "$0")/../.." && pwd)" "$@"
}

play "$build_dir" "$tree" >"$work/out.txt" 2>"$work/err.txt" &
game_pid=$!
place_game_window "$game_pid" >/dev/null || fail "no window for the tree"
program=$(basename "$(readlink "/proc/$game_pid/exe")")
[ "$program" = vaelmoor-preview ] || fail "the tree is played by $program, not the preview"
for _ in $(seq 50); do
    [ "$(pixel 640 100)" = "#12C834" ] && break
    sleep 0.1
done
[ "$(pixel 640 100)" = "#12C834" ] || fail "the window shows $(pixel 640 100), not the tree's background"
kill "$game_pid"
wait "$game_pid" 2>/dev/null || true
game_pid=

status=0
(unset DISPLAY && play "$build_dir" "$tree") >"$work/out.txt" 2>"$work/err.txt" || status=$?
[ "$status" -eq 1 ] || fail "without a display, exit code $status, expected 1"
grep -q "no display" "$work/err.txt" || fail "without a display, nothing says there is none"
grep -q 'Backgrounds/gren' "$work/err.txt" || fail "without a display, no finding of the checker"
echo "ok: scripts/play plays a tree in the preview, and checks it where there is no display"

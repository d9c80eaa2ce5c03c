#!/usr/bin/env bash
# A window over the game's, then removed: the part it uncovered shows the scene again within
# 100 ms, every time. X tells the game through an Expose event, which SFML does not pass on; a
# game waiting for its next event or a periodic frame would show the other window's remains.
# Usage: exposure.sh GAME_EXECUTABLE
set -euo pipefail

# shellcheck source=tests/support/game.sh
source "$(dirname "$0")/../support/game.sh"
run_under_display "$0" "$@"

game=$1
make_work_dir
assets=$work/Assets
mkdir -p "$assets"/{Sprites,Backgrounds,Sounds,Music,Fonts,Text,Scenes}
convert -size 8x8 xc:'#30a050' "$assets/Backgrounds/menu.png"
echo '{"background": "Backgrounds/menu", "music": ""}' >"$assets/Scenes/main_menu.json"
ln -s "$(realpath "$game")" "$work/vaelmoor"
export ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null}
"$work/vaelmoor" >"$work/out.txt" 2>"$work/err.txt" &
game_pid=$!
place_game_window "$game_pid" >/dev/null || fail "no game window: the game ended or took over 30 s"

scene='#30A050'
for _ in $(seq 100); do
    [ "$(pixel 300 300)" = "$scene" ] && break
    sleep 0.1
done
[ "$(pixel 300 300)" = "$scene" ] || fail "the scene never showed at (300, 300)"

# The pointer away from the cover: its coming and going would otherwise be the pointer leaving
# and entering the game's window, which SFML does report.
xdotool mousemove 1100 650
cover_pid=
trap 'if [ -n "$cover_pid" ]; then kill "$cover_pid" 2>/dev/null || true; fi' ERR
for round in $(seq 10); do
    xmessage -geometry 500x400+200+150 -bg red cover 2>/dev/null &
    cover_pid=$!
    for _ in $(seq 50); do
        [ "$(pixel 300 300)" = '#FF0000' ] && break
        sleep 0.1
    done
    [ "$(pixel 300 300)" = '#FF0000' ] || fail "round $round: the cover never showed"
    sleep 0.5
    kill "$cover_pid"
    wait "$cover_pid" 2>/dev/null || true
    cover_pid=
    sleep 0.1
    seen=$(pixel 300 300)
    [ "$seen" = "$scene" ] || fail "round $round: 100 ms after the cover went, (300, 300) is $seen"
done

kill -TERM "$game_pid"
status=0
wait "$game_pid" || status=$?
game_pid=
[ "$status" -eq 0 ] || fail "exit code $status"
echo "ok    ten times uncovered, the scene was back within 100 ms"

#!/usr/bin/env bash
# Where the real game's window opens, and how a stop signal ends it. With no window manager to
# place it, the window must open centred on the screen: at (320, 180) on a 1920 x 1080 screen, at
# the origin of a 1280 x 720 one. SIGTERM (a logout) and SIGINT (Ctrl+C in a terminal) must end
# the run as closing the window does: exit code 0 and all four trace lines, the last written by
# the destructor; and within half a second while the game is loading a sound that takes seconds.
# Usage: window_and_signals.sh GAME FONT
set -euo pipefail

# shellcheck source=tests/support/game.sh
source "$(dirname "$0")/../support/game.sh"

game=$(realpath "$1")
font=$2
export ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null}
make_work_dir

assets=$work/Assets
mkdir -p "$assets"/{Sprites,Backgrounds,Sounds,Music,Fonts,Text,Scenes}
cp "$font" "$assets/Fonts/Roboto-Regular.ttf"
echo '{"background": "", "music": ""}' >"$assets/Scenes/main_menu.json"
ln -s "$game" "$work/vaelmoor"

# Starts the game with its default disposition of signal $1 (a background job of a script
# starts with SIGINT ignored, which the game keeps), waits for its window at position $2, then
# sends it signal $1 and expects a run that ended as a close request ends one.
run_case() { # signal position
    env --default-signal="$1" "$work/vaelmoor" >"$work/out.txt" 2>"$work/err.txt" &
    game_pid=$!
    local window='' position=''
    for _ in $(seq 300); do
        window=$(find_game_window "$game_pid")
        [ -n "$window" ] && position=$(window_position "$window")
        [ "$position" = "$2" ] && break
        kill -0 "$game_pid" 2>/dev/null || fail "the game ended before its window showed"
        sleep 0.1
    done
    [ "$position" = "$2" ] || fail "the window is at ${position:-nowhere}, expected $2"
    sleep 0.5  # into the main loop
    kill "-$1" "$game_pid"
    local status=0
    for _ in $(seq 100); do
        kill -0 "$game_pid" 2>/dev/null || break
        sleep 0.1
    done
    wait "$game_pid" || status=$?
    game_pid=
    [ "$status" -eq 0 ] || fail "SIG$1: exit code $status, expected 0"
    [ "$(cat "$work/out.txt")" = "Application::Application()
Application::Initialize()
Application::Run()
Application::~Application()" ] || fail "SIG$1: not the four trace lines of a whole run"
    echo "ok    window at $2, SIG$1 ends the run with exit code 0 and every trace line"
}

# Ends the run with signal $1 while it loads a 25-minute WAV in folder $2 (seconds to open, as
# sparse a file as it is), and expects it ended within half a second, as a close request seen then.
run_loading_case() { # signal folder
    local slow=$work/slow
    rm -rf "$slow"
    mkdir -p "$slow/Assets"
    cp -r "$assets"/* "$slow/Assets/"
    convert -size 8x8 xc:'#204060' "$slow/Assets/Backgrounds/loading.png"
    silent_wav "$slow/Assets/$2/long.wav" $((25 * 60)) 44100 2
    ln -s "$game" "$slow/vaelmoor"
    env --default-signal="$1" "$slow/vaelmoor" >"$work/out.txt" 2>"$work/err.txt" &
    game_pid=$!
    for _ in $(seq 300); do
        [ -n "$(find_game_window "$game_pid")" ] && break
        kill -0 "$game_pid" 2>/dev/null || fail "the game ended before its window showed"
        sleep 0.1
    done
    sleep 1 # into the sound
    grep -q 'Application::Run()' "$work/out.txt" && fail "loading was over before the signal"
    local sent ended status=0
    sent=$(date +%s%N)
    kill "-$1" "$game_pid"
    wait "$game_pid" || status=$?
    ended=$(date +%s%N)
    game_pid=
    local took=$(((ended - sent) / 1000000))
    [ "$status" -eq 0 ] || fail "SIG$1 while loading: exit code $status, expected 0"
    [ "$(tail -n 1 "$work/out.txt")" = "Application::~Application()" ] ||
        fail "SIG$1 while loading: the run did not end with the destructor's trace line"
    grep -qi 'error' "$work/err.txt" && fail "SIG$1 while loading: an error line"
    [ "$took" -le 500 ] || fail "SIG$1 while loading: the game ended ${took} ms after it"
    echo "ok    SIG$1 while loading $2 ends the run in ${took} ms, exit code 0, every trace line"
}

with_virtual_display --screen 1920x1080 run_case TERM 320,180
with_virtual_display run_case INT 0,0
with_virtual_display run_loading_case TERM Sounds
with_virtual_display run_loading_case INT Music

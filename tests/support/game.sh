# Shell helpers for the tests that play the real game under X. Source it; it defines functions
# only, among them those of scripts/lib/display.sh: run_under_display "$0" "$@" starts the
# calling script again on a virtual display of its own unless DISPLAY is set.
# shellcheck shell=bash

# shellcheck source=scripts/lib/display.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/display.sh"

# Prints the id of the game's window, if the process with pid $1 has opened it yet.
find_game_window() {
    xdotool search --pid "$1" --name '^Vaelmoor$' 2>/dev/null | head -n 1 || true
}

# Waits up to 30 s for the window of the game with pid $1, moves it to the top-left corner (with
# no window manager, SFML places it partly off the screen) and gives it the keyboard focus.
# Prints the window id; returns 1 if the game ended first or no window came.
place_game_window() {
    local window=
    for _ in $(seq 300); do
        window=$(find_game_window "$1")
        [ -n "$window" ] && break
        kill -0 "$1" 2>/dev/null || return 1
        sleep 0.1
    done
    [ -n "$window" ] || return 1
    xdotool windowmove "$window" 0 0
    xdotool windowfocus "$window" 2>/dev/null || true
    echo "$window"
}

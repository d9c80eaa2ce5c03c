# Shell helpers for the tests that play the real game under X. Source it; it defines functions
# only.

# Starts the calling script again under a virtual X server of its own unless DISPLAY is set.
# -noreset: a server that resets when its last client leaves refuses the next one meanwhile.
# Usage: run_under_display "$0" "$@"
run_under_display() {
    if [ -z "${DISPLAY:-}" ]; then
        exec xvfb-run -a -s "-screen 0 1280x720x24 -noreset" "$@"
    fi
}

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

# Shell helpers for the tests that play the real game under X. Source it; it defines functions
# only, among them those of scripts/lib/display.sh: run_under_display "$0" "$@" starts the
# calling script again on a virtual display of its own unless DISPLAY is set.
# shellcheck shell=bash

# shellcheck source=scripts/lib/display.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/display.sh"

# Makes $work, a temporary folder removed when the script exits, and $game_pid, for the program
# under test started from it: still running then, it is killed.
make_work_dir() {
    work=$(mktemp -d)
    game_pid=
    trap 'if [ -n "$game_pid" ]; then kill -KILL "$game_pid" 2>/dev/null || true; fi; rm -rf "$work"' EXIT
}

# Ends the test as failed with message $*, followed by the end of the program's standard output
# and error, which it writes to $work/out.txt and $work/err.txt.
fail() {
    if [ -n "${game_pid:-}" ]; then kill -KILL "$game_pid" 2>/dev/null || true; fi
    echo "FAIL: $*" >&2
    local stream
    for stream in out err; do
        echo "--- standard $stream (end):" >&2
        tail -n 40 "$work/$stream.txt" >&2 2>/dev/null || true
    done
    exit 1
}

# Prints the id of the window titled $1 exactly, as the window system shows it (_NET_WM_NAME,
# else WM_NAME), among those xdotool finds by its further arguments.
find_window_titled() {
    local title=$1 window
    shift
    for window in $(xdotool search "$@" 2>/dev/null); do
        if [ "$(xdotool getwindowname "$window" 2>/dev/null)" = "$title" ]; then
            echo "$window"
            return
        fi
    done
}

# Prints the id of the game's window, if the process with pid $1 has opened it yet: the one titled
# $2 (default: Vaelmoor).
find_game_window() {
    find_window_titled "${2:-Vaelmoor}" --pid "$1" --name .
}

# Waits up to 30 s for the window of the game with pid $1, titled $2 (default: Vaelmoor), to show
# at the top-left corner, where the game centres it on a 1280 x 720 screen, and gives it the
# keyboard focus (there is no window manager to). Prints the window id; returns 1 if the game
# ended first, or no window came there.
place_game_window() {
    local window=
    for _ in $(seq 300); do
        window=$(find_game_window "$1" "${2:-Vaelmoor}")
        [ -n "$window" ] && [ "$(window_position "$window")" = 0,0 ] && break
        kill -0 "$1" 2>/dev/null || return 1
        sleep 0.1
    done
    [ -n "$window" ] && [ "$(window_position "$window")" = 0,0 ] || return 1
    xdotool windowfocus "$window" 2>/dev/null || true
    echo "$window"
}

# Prints "#RRGGBB", the colour of the screen's pixel at ($1, $2).
pixel() {
    import -window root -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null | grep -o '#[0-9A-F]\{6\}' | head -n 1
}

# Prints "X,Y", the position of window $1 on its screen.
window_position() {
    xdotool getwindowgeometry "$1" 2>/dev/null | sed -n 's/^ *Position: \([0-9-]*,[0-9-]*\).*/\1/p'
}

# Writes a silent 16-bit WAV of $2 seconds at $3 samples a second in $4 channels to $1: a sparse
# file, which costs no disk however long, and as long to decode as any.
silent_wav() {
    local frame=$(($4 * 2))
    local data=$(($2 * $3 * frame))
    {
        printf 'RIFF'; little_endian $((36 + data)) 4; printf 'WAVEfmt '; little_endian 16 4
        little_endian 1 2; little_endian "$4" 2; little_endian "$3" 4
        little_endian $(($3 * frame)) 4; little_endian "$frame" 2; little_endian 16 2
        printf 'data'; little_endian "$data" 4
    } >"$1"
    truncate -s $((44 + data)) "$1"
}

# Prints the $2 bytes of the number $1, little-endian.
little_endian() {
    local i
    for ((i = 0; i < $2; i++)); do
        # shellcheck disable=SC2059
        printf "\\x$(printf %02x $((($1 >> (8 * i)) & 255)))"
    done
}

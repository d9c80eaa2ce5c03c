# Shell helpers of the packaging tests: a small game of their own, playing an installed game from
# its main menu out through its exit scene, and where its libraries come from. Source it; it
# defines functions only, those of tests/support/game.sh among them.
# shellcheck shell=bash

# shellcheck source=tests/support/game.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/game.sh"

# The libraries a player's system provides, by soname: the C library, the C++ runtime, OpenGL,
# X11, ALSA and zlib. Written out here on its own, so that a library the packages should carry
# and do not shows up as a failure instead of being allowed by the same list that left it out.
system_libraries='^(linux-vdso|ld-linux-x86-64|libc|libm|libpthread|libdl|librt|libstdc\+\+|libgcc_s|libGL|libGLX|libGLdispatch|libX11|libxcb|libXau|libXdmcp|libXext|libXrandr|libXrender|libasound|libz)\.so'

# check_libraries DIR PROGRAM < LISTING: in ldd's LISTING for PROGRAM, every library lies under
# DIR or is one of the system's, none is missing, and SFML comes from DIR. Prints a line for each
# fault; returns 1 if there is one.
check_libraries() {
    local dir=$1 program=$2 line faults=0 sfml=
    while IFS= read -r line; do
        if [[ $line == *"not found"* ]]; then
            echo "FAIL: $program: a library is missing: $line" >&2
            faults=1
        elif [[ $line =~ ^[[:space:]]*([^ ]+)\ =\>\ (/[^ ]+)\ \( ]]; then
            local soname=${BASH_REMATCH[1]} path=${BASH_REMATCH[2]}
            if [[ $path == "$dir"/* ]]; then
                [[ $soname == libsfml-graphics.so.* ]] && sfml=$path
            elif ! [[ $soname =~ $system_libraries ]]; then
                echo "FAIL: $program loads $soname from $path, outside the package and not a system library" >&2
                faults=1
            fi
        fi
    done
    if [ -z "$sfml" ]; then
        echo "FAIL: $program does not load SFML from $dir" >&2
        faults=1
    fi
    return "$faults"
}

# make_small_game DIR FONT: a game of three scenes in DIR (made): a main menu whose one button,
# 200 x 100 at (100, 100), #3060C0 and #60C030 under the mouse, leads to Scenes/exit; a pause
# scene; the exit scene. A loading picture, for the icon.
make_small_game() {
    local assets=$1
    mkdir -p "$assets"/{Sprites,Backgrounds,Sounds,Music,Fonts,Text,Scenes}
    cp "$2" "$assets/Fonts/Roboto-Regular.ttf"
    convert -size 200x100 xc:'#3060c0' "$assets/Sprites/button.png"
    convert -size 200x100 xc:'#60c030' "$assets/Sprites/button_hover.png"
    convert -size 8x8 xc:'#202020' "$assets/Backgrounds/menu.png"
    convert -size 64x36 xc:'#c04080' "$assets/Backgrounds/loading.png"
    cat >"$assets/Scenes/main_menu.json" <<'JSON'
{"background": "Backgrounds/menu", "music": "",
 "sprites": [
   {"id": "quit", "path": "Sprites/button", "position": {"x": 100, "y": 100}, "scale": 1},
   {"id": "quit_hover", "path": "Sprites/button_hover", "position": {"x": 100, "y": 100}, "scale": 1}],
 "buttons": [{"spriteId": "quit", "onHover": "quit_hover", "targetScene": "Scenes/exit"}],
 "textboxes": [{"spriteId": "quit", "text": "Quit"}]}
JSON
    cat >"$assets/Scenes/escape.json" <<'JSON'
{"background": "Backgrounds/menu", "music": "",
 "sprites": [{"id": "back", "path": "Sprites/button", "position": {"x": 100, "y": 100}, "scale": 1}],
 "buttons": [{"spriteId": "back", "targetScene": "RESUME"}]}
JSON
    echo '{"background": "", "music": ""}' >"$assets/Scenes/exit.json"
}

screen_pixel() { # x y -> "#RRGGBB"
    import -window root -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null |
        grep -o '#[0-9A-F]\{6\}' | head -n 1
}

# game_fault WORK PID TEXT...: prints the fault and the game's output kept in WORK, and stops the
# game if it still runs. Returns 1.
game_fault() {
    local work=$1 pid=$2
    shift 2
    echo "FAIL: $*" >&2
    echo "--- game output:" >&2
    cat "$work/out.txt" "$work/err.txt" >&2 || true
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    return 1
}

# window_titles PID: the titles of the windows of process PID, quoted, on one line.
window_titles() {
    local window
    for window in $(xdotool search --pid "$1" --name . 2>/dev/null); do
        printf '"%s" ' "$(xdotool getwindowname "$window" 2>/dev/null)"
    done
}

# play_menu_to_exit WORK TITLE X Y COLOUR COMMAND...: starts the game by COMMAND, its output and
# memory map kept in WORK (out.txt, err.txt, maps.txt), waits for its window, titled TITLE,
# points at (X, Y) on a main-menu button that leads to Scenes/exit until the screen shows COLOUR
# there (its hover art: the menu is drawn from the game's files), clicks, and checks that the game
# ends with code 0 and its four trace lines. Prints a line and the game's output, and returns 1,
# on a fault.
play_menu_to_exit() {
    local work=$1 title=$2 x=$3 y=$4 colour=$5
    shift 5
    local pid window seen='' status=0 expected
    ALSOFT_DRIVERS=null "$@" >"$work/out.txt" 2>"$work/err.txt" &
    pid=$!
    if ! window=$(place_game_window "$pid" "$title"); then
        game_fault "$work" "$pid" "no game window titled \"$title\" within 30 s; its windows:" \
            "$(window_titles "$pid")" || return 1
    fi
    # WM_NAME too, which X's own tools and older window managers read: whole, not only the
    # _NET_WM_NAME desktops show. xprop quotes it, and escapes a quote in it or does not.
    local wm_name
    wm_name=$(LC_ALL=C.UTF-8 xprop -id "$window" -notype WM_NAME 2>/dev/null)
    wm_name=${wm_name#WM_NAME = \"}
    wm_name=${wm_name%\"}
    [ "${wm_name//\\\"/\"}" = "$title" ] ||
        game_fault "$work" "$pid" "WM_NAME is \"$wm_name\", not the title \"$title\"" || return 1
    for _ in $(seq 100); do
        xdotool mousemove "$x" "$y"
        seen=$(screen_pixel "$x" "$y")
        [ "$seen" = "$colour" ] && break
        sleep 0.1
    done
    [ "$seen" = "$colour" ] || game_fault "$work" "$pid" \
        "main menu: pixel ($x, $y) under the mouse is $seen, expected $colour" || return 1
    cp "/proc/$pid/maps" "$work/maps.txt"
    xdotool windowfocus "$window" 2>/dev/null || true
    xdotool click 1
    for _ in $(seq 100); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
        game_fault "$work" "$pid" "the game is still running after the exit scene" || return 1
    fi
    wait "$pid" || status=$?
    [ "$status" -eq 0 ] || game_fault "$work" "$pid" "exit code $status" || return 1
    expected=$(printf '%s\n' 'Application::Application()' 'Application::Initialize()' \
        'Application::Run()' 'Application::~Application()')
    [ "$(cat "$work/out.txt")" = "$expected" ] ||
        game_fault "$work" "$pid" "unexpected trace lines" || return 1
}

# check_maps MAPS PATTERN FORBIDDEN_DIR...: no file the game had mapped lies under a
# FORBIDDEN_DIR, and a mapped file matches the extended regular expression PATTERN.
check_maps() {
    local maps=$1 pattern=$2 dir faults=0
    shift 2
    for dir in "$@"; do
        if grep -F " $dir/" "$maps" >&2; then
            echo "FAIL: the game had the files above from $dir mapped" >&2
            faults=1
        fi
    done
    if ! grep -Eq "$pattern" "$maps"; then
        echo "FAIL: the game had nothing matching $pattern mapped" >&2
        faults=1
    fi
    return "$faults"
}

#!/usr/bin/env bash
# Plays the real game end to end with real X input: starts the executable beside an asset tree
# of its own, clicks, hovers and presses Escape through xdotool, watches the screen for each
# scene's colour, and checks the trace lines and the exit code once the exit scene is reached.
# Usage: play_through.sh GAME_EXECUTABLE FONT_FILE
set -euo pipefail

# shellcheck source=tests/support/game.sh
source "$(dirname "$0")/../support/game.sh"
run_under_display "$0" "$@"

game=$1
font=$2
make_work_dir

assets=$work/Assets
mkdir -p "$assets"/{Sprites,Backgrounds,Sounds,Music,Fonts,Text,Scenes}
cp "$font" "$assets/Fonts/Roboto-Regular.ttf"
convert -size 200x100 xc:'#3060c0' "$assets/Sprites/button.png"
convert -size 200x100 xc:'#60c030' "$assets/Sprites/button_hover.png"
convert -size 8x8 xc:'#202020' "$assets/Backgrounds/menu.png"
convert -size 8x8 xc:'#402000' "$assets/Backgrounds/story.png"
convert -size 8x8 xc:'#000040' "$assets/Backgrounds/pause.png"

# Buttons: 200 x 100 at (100, 100) and at (500, 100).
scene() { # background buttons
    cat <<JSON
{"background": "Backgrounds/$1", "music": "",
 "sprites": [
   {"id": "left", "path": "Sprites/button", "position": {"x": 100, "y": 100}, "scale": 1},
   {"id": "left_hover", "path": "Sprites/button_hover", "position": {"x": 100, "y": 100}, "scale": 1},
   {"id": "right", "path": "Sprites/button", "position": {"x": 500, "y": 100}, "scale": 1}],
 "buttons": [$2],
 "textboxes": [{"spriteId": "left", "text": "Go"}]}
JSON
}
scene menu '{"spriteId": "left", "onHover": "left_hover", "targetScene": "Scenes/story"}' \
    >"$assets/Scenes/main_menu.json"
scene story '{"spriteId": "right", "targetScene": "Scenes/exit"}' >"$assets/Scenes/story.json"
scene pause '{"spriteId": "left", "targetScene": "RESUME"}' >"$assets/Scenes/escape.json"
echo '{"background": "", "music": ""}' >"$assets/Scenes/exit.json"

ln -s "$(realpath "$game")" "$work/vaelmoor"
export ALSOFT_DRIVERS=null
"$work/vaelmoor" >"$work/out.txt" 2>"$work/err.txt" &
game_pid=$!

window=$(place_game_window "$game_pid") || fail "no game window: the game ended or took over 30 s"

expect_pixel() { # step x y colour
    local seen=
    for _ in $(seq 100); do
        seen=$(pixel "$2" "$3")
        [ "$seen" = "$4" ] && return 0
        sleep 0.1
    done
    fail "$1: pixel ($2, $3) is $seen, expected $4"
}

click() { # x y
    xdotool mousemove "$1" "$2"
    sleep 0.2 # a frame or two, for the hover update
    xdotool click 1
}

escape() {
    xdotool windowfocus "$window" 2>/dev/null || true
    xdotool key Escape
}

expect_pixel "main menu" 1000 600 "#202020"
xdotool mousemove 150 150
expect_pixel "hover on the main menu" 110 110 "#60C030"
click 150 150
expect_pixel "story after the click" 1000 600 "#402000"
escape
expect_pixel "pause scene after Escape" 1000 600 "#000040"
escape
expect_pixel "back in the story after Escape" 1000 600 "#402000"
escape
expect_pixel "pause scene again" 1000 600 "#000040"
click 150 150
expect_pixel "story after RESUME" 1000 600 "#402000"
# A flick: the mouse rests off the button and is released over it in one motion, before any
# hover update sees it there. The release itself says where it fell.
xdotool mousemove 150 150
sleep 0.2
xdotool mousemove 550 150 click 1

for _ in $(seq 100); do
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$game_pid" 2>/dev/null && fail "the game is still running after the exit scene"
set +e
wait "$game_pid"
status=$?
set -e
game_pid=
[ "$status" -eq 0 ] || fail "exit code $status"

expected='Application::Application()
Application::Initialize()
Application::Run()
Application::Initialize()
Application::Initialize()
Application::Initialize()
Application::Initialize()
Application::~Application()'
[ "$(cat "$work/out.txt")" = "$expected" ] || fail "unexpected trace lines"
echo "played through: menu, hover, story, Escape twice, RESUME, exit; exit code 0"

#!/usr/bin/env bash
# Plays the Windows zip of the bundled game under Wine, unpacked in a folder with spaces and
# non-ASCII letters, with real X input: the main menu against the Linux build's (REFERENCE_GAME,
# SFML 2.6.2) within glyph-edge tolerance, hover, a click, Escape and back, Quit, exit code 0,
# the trace, the recorded sound not silent; then the checker of the tools zip on the bundled tree
# and on a broken one, against the Linux checker (LINUX_CHECK); vaelmoor-shot.exe's pictures of
# every scene against the Linux one's beside REFERENCE_GAME, within the menu's tolerance; the
# preview on a copy of the tree, a scene saved and its change seen, ended by its Quit button.
# Usage: play_zip.sh GAME_ZIP TOOLS_ZIP LINUX_CHECK [REFERENCE_GAME]
# Wine's prefix and server are the caller's (scripts/lib/windows.sh: use_wine).
set -euo pipefail

# shellcheck source=tests/support/game.sh
source "$(dirname "$0")/../support/game.sh"
run_under_display --screen 1344x800 "$0" "$@"

game_zip=$1
tools_zip=$2
linux_check=$3
reference=${4:-}
make_work_dir
place="$work/Spiele für alle/Ωμέγα"
mkdir -p "$place"
(cd "$place" && unzip -q "$game_zip" && unzip -q "$tools_zip")
name=$(basename "$game_zip" | sed 's/-[^-]*-windows-x64\.zip$//')
tools_dir=$(basename "$tools_zip" | sed 's/-[^-]*-author-tools-windows-x64\.zip$//')-author-tools
game_dir="$place/$name"
windows_path() { echo "Z:${1//\//\\}"; }

# Sound recorded by OpenAL Soft's wave writer, in the Windows program's own terms.
printf '[general]\ndrivers = wave\n[wave]\nfile = %s\n' "$(windows_path "$work/sound.wav")" \
    >"$work/wave.conf"

screenshot() { # window file
    import -window "$1" "$2" 2>/dev/null
}
wait_window() { # pid -> window id
    local window=
    for _ in $(seq 600); do
        window=$(xdotool search --name '^Vaelmoor$' 2>/dev/null | head -n 1 || true)
        [ -n "$window" ] && { echo "$window"; return 0; }
        kill -0 "$1" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}
# Differing pixels of two pictures beyond a tolerance (percent of full scale).
differing() { # a b fuzz
    compare -metric AE -fuzz "$3%" "$1" "$2" null: 2>&1 >/dev/null | sed 's/ .*//' || true
}
# Whether two pictures of a scene agree but for glyph edges: drawn by different builds of the same
# SFML, text is antialiased a little differently.
alike() { # a b
    local beyond any
    beyond=$(differing "$1" "$2" 4)
    any=$(differing "$1" "$2" 0)
    echo "$any pixels differ, $beyond by more than 4%"
    [ "$beyond" -le 50 ] && [ "$any" -le 3000 ]
}
# Waits for the window to show what it will go on showing (the menu after the loading screen),
# and takes it.
steady_shot() { # window file
    for _ in $(seq 40); do
        sleep 0.5
        screenshot "$1" "$work/a.png"
        sleep 0.5
        screenshot "$1" "$2"
        [ "$(differing "$work/a.png" "$2" 0)" = 0 ] && return 0
    done
    fail "the window never settled"
}

if [ -n "$reference" ]; then
    xdotool mousemove 2 2
    ALSOFT_DRIVERS=null "$reference" >"$work/linux-out.txt" 2>&1 &
    game_pid=$!
    window=$(wait_window "$game_pid") || fail "the Linux game showed no window"
    sleep 2  # past the loading screen
    steady_shot "$window" "$work/linux-menu.png"
    kill "$game_pid"
    wait "$game_pid" || true
    game_pid=
fi

started=$SECONDS
(cd "$work" && ALSOFT_DRIVERS=wave ALSOFT_CONF="$(windows_path "$work/wave.conf")" \
    wine "$game_dir/$name.exe" >"$work/out.txt" 2>"$work/err.txt") &
game_pid=$!
window=$(wait_window "$game_pid") || fail "no game window under Wine"
echo "window after $((SECONDS - started)) s"
xdotool mousemove 2 2
sleep 2
steady_shot "$window" "$work/menu.png"
if [ -n "$reference" ]; then
    [ -z "${VAELMOOR_KEEP_SHOTS:-}" ] || cp "$work/menu.png" "$work/linux-menu.png" "$VAELMOOR_KEEP_SHOTS/"
    alike "$work/menu.png" "$work/linux-menu.png" >"$work/alike.txt" ||
        fail "the main menu differs from the Linux build's: $(cat "$work/alike.txt")"
    echo "main menu against the Linux build: $(cat "$work/alike.txt")"
    [ -z "${VAELMOOR_KEEP_SHOTS:-}" ] || cp "$work/menu.png" "$work/linux-menu.png" "$VAELMOOR_KEEP_SHOTS/"
else
    echo "main menu: not compared (no Linux game on SFML 2.6.2 given)"
fi
click() { # x y: within the window
    xdotool mousemove --window "$window" "$1" "$2"
    sleep 0.3
    xdotool click 1
}
key() {
    xdotool windowfocus "$window" 2>/dev/null || true
    xdotool key "$1"
}
# Clicks the menu's Quit button and expects the program $game_pid (named $1) to end with exit
# code 0 within 10 s.
quit_ends() { # name
    click 640 530
    for _ in $(seq 100); do
        kill -0 "$game_pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$game_pid" 2>/dev/null && fail "$1 still runs after Quit"
    local status=0
    wait "$game_pid" || status=$?
    game_pid=
    [ "$status" -eq 0 ] || fail "$1: exit code $status"
}
changed_from() { # picture step: the window no longer looks like it
    for _ in $(seq 50); do
        screenshot "$window" "$work/now.png"
        [ "$(differing "$work/now.png" "$1" 4)" -gt 200 ] && return 0
        sleep 0.2
    done
    fail "$2: the window did not change"
}
xdotool mousemove --window "$window" 640 345
changed_from "$work/menu.png" "hover on the first button"
click 640 345
changed_from "$work/menu.png" "the first button's scene"
cp "$work/now.png" "$work/story.png"
key Escape
changed_from "$work/story.png" "Escape"
cp "$work/now.png" "$work/pause.png"
key Escape
changed_from "$work/pause.png" "Escape back"
key Escape
changed_from "$work/story.png" "Escape again"
quit_ends "the game"
trace=$(tr -d '\r' <"$work/out.txt")
[ "$(head -n 1 <<<"$trace")" = "Application::Application()" ] &&
    [ "$(tail -n 1 <<<"$trace")" = "Application::~Application()" ] || fail "trace incomplete"
[ -s "$work/sound.wav" ] || fail "no sound recorded"
# Not silent: some sample far from zero after the header.
loud=$(od -An -v -j 44 -t d2 -w2 "$work/sound.wav" | awk '$1 > 1000 || $1 < -1000 {n++} END {print n+0}')
[ "$loud" -gt 1000 ] || fail "the recorded sound is silent ($loud loud samples)"
echo "played under Wine: menu, hover, click, Escape and back, Quit; exit 0; trace; $loud loud samples"

# The checker: the same findings as on Linux, paths alike.
check="$place/$tools_dir/vaelmoor-check.exe"
broken="$work/broken tree/Assets"
mkdir -p "$(dirname "$broken")"
cp -r "$game_dir/Assets" "$broken"
echo '{"background": "Backgrounds/none", "sprites": [' >"$broken/Scenes/credits.json"
mkdir -p "$broken/Scenes/Ελληνικά"
echo '{"background": "Backgrounds/missing"}' >"$broken/Scenes/Ελληνικά/σκηνή.json"
for tree in "$game_dir/Assets" "$broken"; do
    (cd "$(dirname "$tree")" && "$linux_check" Assets >"$work/linux-check.txt" 2>&1) || true
    (cd "$(dirname "$tree")" && wine "$check" Assets 2>&1 | tr -d '\r' >"$work/check.txt") || true
    diff "$work/linux-check.txt" "$work/check.txt" >&2 || fail "the checker's findings differ on $tree"
done
echo "vaelmoor-check.exe: the Linux findings on the bundled tree and a broken one"

# The shot tool: every scene as the Linux build on SFML 2.6.2 draws it.
shots="$work/Bilder"
mkdir -p "$shots"
(cd "$place" && wine "$place/$tools_dir/vaelmoor-shot.exe" "$name/Assets" --all "$(windows_path "$shots")" \
    >"$work/out.txt" 2>"$work/err.txt") || fail "vaelmoor-shot.exe failed"
count=$(find "$shots" -name '*.png' | wc -l)
[ "$count" -eq "$(find "$game_dir/Assets/Scenes" -name '*.json' | wc -l)" ] ||
    fail "vaelmoor-shot.exe drew $count scenes"
reference_shot=${reference:+$(dirname "$reference")/vaelmoor-shot}
if [ -x "$reference_shot" ]; then
    mkdir -p "$work/linux-shots"
    ALSOFT_DRIVERS=null "$reference_shot" "$game_dir/Assets" --all "$work/linux-shots" >/dev/null \
        2>"$work/err.txt" ||
        fail "the Linux vaelmoor-shot failed"
    most=0
    for picture in "$shots"/*.png; do
        alike "$picture" "$work/linux-shots/$(basename "$picture")" >"$work/alike.txt" ||
            fail "$(basename "$picture") differs from the Linux shot's: $(cat "$work/alike.txt")"
        differ=$(sed 's/ .*//' "$work/alike.txt")
        [ "$differ" -le "$most" ] || most=$differ
    done
    echo "vaelmoor-shot.exe: $count scenes as the Linux build draws them (at most $most pixels differ at glyph edges)"
else
    echo "vaelmoor-shot.exe: $count scenes drawn (no Linux shot tool beside the reference game to compare)"
fi

# The preview on an author's copy of the tree: shown, a scene saved, the change seen, Quit.
draft="$place/Entwurf"
mkdir -p "$draft"
cp -r "$game_dir/Assets" "$draft/"
(cd "$draft" && ALSOFT_DRIVERS=null wine "$place/$tools_dir/vaelmoor-preview.exe" Assets \
    >"$work/out.txt" 2>"$work/err.txt") &
game_pid=$!
window=$(wait_window "$game_pid") || fail "no preview window under Wine"
xdotool mousemove 2 2
steady_shot "$window" "$work/preview.png"
reloads() { grep -c '^reloaded' "$work/out.txt" || true; }
count=$(reloads)
menu="$draft/Assets/Scenes/main_menu.json"
sed 's/"Begin the journey"/"Set out at dusk"/' "$menu" >"$menu.tmp"
mv "$menu.tmp" "$menu"
for _ in $(seq 100); do
    [ "$(reloads)" -gt "$count" ] && break
    sleep 0.1
done
[ "$(reloads)" -gt "$count" ] || fail "the preview reported no reload of the saved scene"
changed_from "$work/preview.png" "the saved scene in the preview"
steady_shot "$window" "$work/preview-after.png"
# Only the first button's words changed: all else is as it was.
crop() { convert "$1" -crop 400x60+440+315 +repage "$2"; }
crop "$work/preview.png" "$work/button-before.png"
crop "$work/preview-after.png" "$work/button-after.png"
[ "$(differing "$work/button-before.png" "$work/button-after.png" 4)" -gt 100 ] ||
    fail "the preview's first button did not change with its text"
convert "$work/preview.png" -fill black -draw 'rectangle 440,300 840,390' "$work/rest-before.png"
convert "$work/preview-after.png" -fill black -draw 'rectangle 440,300 840,390' "$work/rest-after.png"
[ "$(differing "$work/rest-before.png" "$work/rest-after.png" 4)" -le 50 ] ||
    fail "more of the preview changed than the saved text"
[ -z "${VAELMOOR_KEEP_SHOTS:-}" ] || cp "$work/preview.png" "$work/preview-after.png" "$VAELMOOR_KEEP_SHOTS/"
quit_ends "the preview"
grep -q '^vaelmoor-preview: ' "$work/err.txt" && fail "the preview reported trouble"
echo "vaelmoor-preview.exe: shown, the saved scene reloaded and seen, Quit, exit 0"

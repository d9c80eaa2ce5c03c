#!/usr/bin/env bash
# A small game shipped by scripts/package with a game.json: its Windows zip and program carry the
# game's own name, version and title (the version resource Explorer shows, and the window's title
# under Wine), its licence line and the licences of its files, as the Linux packages do. The
# bundled game packaged after it, from the same build folders, carries Vaelmoor's and nothing of
# that game's. A packaging that fails on the way writes no package at all.
# Usage: metadata_zip.sh LINUX_BUILD_DIR FONT_FILE
# On a display, with Wine's prefix and server the caller's (scripts/lib/windows.sh: use_wine).
set -euo pipefail
# shellcheck source=tests/package/lib.sh
source "$(dirname "$0")/../package/lib.sh"
project=$(cd "$(dirname "$0")/../.." && pwd)
VAELMOOR_BUILD_DIR=$(realpath "$1")
export VAELMOOR_BUILD_DIR
font=$2
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
make_small_game "$work/game/Assets" "$font"
# Quotes, letters beyond ASCII and a trigraph, each written otherwise in the resource or the code.
title='Moor Light "Ωμέγα" ??!'
cat >"$work/game/game.json" <<'JSON'
{ "title": "Moor Light \"Ωμέγα\" ??!", "version": "2.3.1~beta1", "maintainer": "Bea Builder <bea@example.org>",
  "licence": "CC-BY-4.0" }
JSON
mkdir "$work/game/Assets/Licenses"
echo "Creative Commons Attribution 4.0 International" >"$work/game/Assets/Licenses/CC-BY-4.0.txt"
"$project/scripts/package" --name moor-win "$work/game/Assets" "$work/out" >"$work/log" 2>&1 ||
    { cat "$work/log" >&2; fail "scripts/package with a game.json"; }
zip=$work/out/moor-win-2.3.1~beta1-windows-x64.zip
[ -f "$zip" ] && [ -f "$work/out/moor-win-2.3.1~beta1-author-tools-windows-x64.zip" ] ||
    fail "wrote $(ls "$work/out"), not the zips of version 2.3.1~beta1"
# resource_has EXE TEXT: whether EXE's resources hold TEXT (their strings are UTF-16).
resource_has() {
    python3 - "$1" "$2" <<'PY'
import sys
sys.exit(0 if sys.argv[2].encode("utf-16-le") in open(sys.argv[1], "rb").read() else 1)
PY
}
unzip -p "$zip" moor-win/moor-win.exe >"$work/game.exe"
for text in "$title" "2.3.1~beta1" "Bea Builder"; do
    resource_has "$work/game.exe" "$text" || fail "the program's resource lacks \"$text\""
done
mkdir "$work/unzipped"
(cd "$work/unzipped" && unzip -q "$zip")
game=$work/unzipped/moor-win
grep -qF 'under the licence CC-BY-4.0.' "$game/copyright.txt" ||
    fail "the zip's copyright.txt names no licence: $(head -n 6 "$game/copyright.txt" 2>&1)"
cmp -s "$work/game/Assets/Licenses/CC-BY-4.0.txt" "$game/Assets/Licenses/CC-BY-4.0.txt" ||
    fail "the zip lacks Assets/Licenses/CC-BY-4.0.txt"

# play_to_quit DIR EXE TITLE X Y: starts DIR/EXE under Wine, waits for its window titled TITLE,
# and clicks (X, Y), its Quit button, until the game ends with code 0.
play_to_quit() {
    local dir=$1 exe=$2 title=$3 x=$4 y=$5 pid window=
    (cd "$dir" && ALSOFT_DRIVERS=null exec wine "$exe" >"$work/out.txt" 2>"$work/err.txt") &
    pid=$!
    for _ in $(seq 600); do
        window=$(find_window_titled "$title" --name .)
        [ -n "$window" ] && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if [ -z "$window" ]; then
        titles=$(for w in $(xdotool search --name . 2>/dev/null); do
            printf '"%s" ' "$(xdotool getwindowname "$w" 2>/dev/null)"
        done)
        kill "$pid" 2>/dev/null || true
        fail "no window titled \"$title\" under Wine from $exe; the windows: $titles"
    fi
    for _ in $(seq 50); do
        xdotool mousemove --window "$window" "$x" "$y" click 1 2>/dev/null || true
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.2
    done
    kill "$pid" 2>/dev/null && fail "$exe still runs after its Quit button"
    wait "$pid" || fail "$exe's exit code: $?"
}
# The window, titled as the game; its one button (make_small_game) ends it.
play_to_quit "$game" moor-win.exe "$title" 150 150

# A Windows build that fails once the Linux packages are made: none of them reaches OUT_DIR.
mkdir -p "$work/broken-sfml/lib/cmake/SFML"
echo 'message(FATAL_ERROR "SFML broken on purpose")' >"$work/broken-sfml/lib/cmake/SFML/SFMLConfig.cmake"
status=0
VAELMOOR_SFML_MINGW_DIR=$work/broken-sfml VAELMOOR_WINDOWS_BUILD_DIR=$work/broken-build \
    "$project/scripts/package" --name moor-win "$work/game/Assets" "$work/half" >"$work/log" 2>&1 ||
    status=$?
[ "$status" -eq 1 ] && grep -q "the Windows packages failed" "$work/log" ||
    { cat "$work/log" >&2; fail "a failing Windows build: exit $status, expected 1"; }
[ -z "$(ls -A "$work/half")" ] || fail "a failed packaging left $(ls "$work/half") in OUT_DIR"

# The bundled game, packaged next from the same build folders: Vaelmoor's name, version and title
# in its program's resource and window, and nothing of the game before it in any package.
"$project/scripts/package" "$project/Assets" "$work/bundled" >"$work/log" 2>&1 ||
    { cat "$work/log" >&2; fail "scripts/package on the bundled game"; }
version=$(sed -n 's/^project(Vaelmoor VERSION \([^ ]*\) .*/\1/p' "$project/CMakeLists.txt")
bundled_zip=$work/bundled/vaelmoor-$version-windows-x64.zip
[ -f "$bundled_zip" ] || fail "the bundled game's packages: $(ls "$work/bundled")"
mkdir "$work/bundled-unzipped"
(cd "$work/bundled-unzipped" && unzip -q "$bundled_zip")
bundled=$work/bundled-unzipped/vaelmoor
for text in Vaelmoor "$version"; do
    resource_has "$bundled/vaelmoor.exe" "$text" ||
        fail "the bundled program's resource lacks \"$text\""
done
for text in "Moor Light" "2.3.1~beta1" "Bea Builder" "CC-BY-4.0"; do
    ! resource_has "$bundled/vaelmoor.exe" "$text" ||
        fail "the bundled program's resource holds \"$text\", the game packaged before it"
    ! grep -qF "$text" "$bundled/copyright.txt" ||
        fail "the bundled zip's copyright.txt holds \"$text\": $(head -n 6 "$bundled/copyright.txt")"
done
# The bundled main menu's Quit button (tests/package/CMakeLists.txt).
play_to_quit "$bundled" vaelmoor.exe Vaelmoor 460 532
echo "ok: the zip and its program carry the game's name, version, title (its window's too)," \
    "licence line and licences; the bundled game's after it carry Vaelmoor's alone"

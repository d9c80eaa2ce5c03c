#!/usr/bin/env bash
# A small game shipped by scripts/package with a game.json: its Windows zip and program carry the
# game's own name, version and title (the version resource Explorer shows, and the window's title
# under Wine), its licence line and the licences of its files, as the Linux packages do.
# Usage: metadata_zip.sh LINUX_BUILD_DIR FONT_FILE
# On a display, with Wine's prefix and server the caller's (scripts/lib/windows.sh: use_wine).
set -euo pipefail
source "$(dirname "$0")/../package/lib.sh"
project=$(cd "$(dirname "$0")/../.." && pwd)
export VAELMOOR_BUILD_DIR=$(realpath "$1")
font=$2
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
make_small_game "$work/game/Assets" "$font"
cat >"$work/game/game.json" <<'JSON'
{ "title": "Moor Light Ωμέγα", "version": "2.3.1~beta1", "maintainer": "Bea Builder <bea@example.org>",
  "licence": "CC-BY-4.0" }
JSON
mkdir "$work/game/Assets/Licenses"
echo "Creative Commons Attribution 4.0 International" >"$work/game/Assets/Licenses/CC-BY-4.0.txt"
"$project/scripts/package" --name moor-win "$work/game/Assets" "$work/out" >"$work/log" 2>&1 ||
    { cat "$work/log" >&2; fail "scripts/package with a game.json"; }
zip=$work/out/moor-win-2.3.1~beta1-windows-x64.zip
[ -f "$zip" ] && [ -f "$work/out/moor-win-2.3.1~beta1-author-tools-windows-x64.zip" ] ||
    fail "wrote $(ls "$work/out"), not the zips of version 2.3.1~beta1"
unzip -p "$zip" moor-win/moor-win.exe >"$work/game.exe"
# The version resource's strings are UTF-16.
for text in "Moor Light Ωμέγα" "2.3.1~beta1" "Bea Builder"; do
    python3 - "$work/game.exe" "$text" <<'PY' || fail "the program's resource lacks \"$text\""
import sys
sys.exit(0 if sys.argv[2].encode("utf-16-le") in open(sys.argv[1], "rb").read() else 1)
PY
done
mkdir "$work/unzipped"
(cd "$work/unzipped" && unzip -q "$zip")
game=$work/unzipped/moor-win
grep -qF 'under the licence CC-BY-4.0.' "$game/copyright.txt" ||
    fail "the zip's copyright.txt names no licence: $(head -n 6 "$game/copyright.txt" 2>&1)"
cmp -s "$work/game/Assets/Licenses/CC-BY-4.0.txt" "$game/Assets/Licenses/CC-BY-4.0.txt" ||
    fail "the zip lacks Assets/Licenses/CC-BY-4.0.txt"

# The window, titled as the game; its one button (make_small_game) ends it.
(cd "$game" && ALSOFT_DRIVERS=null exec wine moor-win.exe >"$work/out.txt" 2>"$work/err.txt") &
pid=$!
window=
for _ in $(seq 600); do
    window=$(find_window_titled "Moor Light Ωμέγα" --name .)
    [ -n "$window" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
if [ -z "$window" ]; then
    titles=$(for w in $(xdotool search --name . 2>/dev/null); do
        printf '"%s" ' "$(xdotool getwindowname "$w" 2>/dev/null)"
    done)
    kill "$pid" 2>/dev/null || true
    fail "no window titled \"Moor Light Ωμέγα\" under Wine; the windows: $titles"
fi
for _ in $(seq 50); do
    xdotool mousemove --window "$window" 150 150 click 1 2>/dev/null || true
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.2
done
kill "$pid" 2>/dev/null && fail "the game still runs after its Quit button"
wait "$pid" || fail "the game's exit code: $?"
echo "ok: the zip and its program carry the game's name, version, title (its window's too)," \
    "licence line and licences"

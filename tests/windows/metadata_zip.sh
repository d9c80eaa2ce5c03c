#!/usr/bin/env bash
# A small game shipped by scripts/package with a game.json: its Windows zip and program carry the
# game's own name, version and title (the version resource Explorer shows), as the Linux packages
# do. Usage: metadata_zip.sh LINUX_BUILD_DIR FONT_FILE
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
{ "title": "Moor Light Ωμέγα", "version": "2.3.1~beta1", "maintainer": "Bea Builder <bea@example.org>" }
JSON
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
echo "ok: the zip and its program carry the game's name, version and title"

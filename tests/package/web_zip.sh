#!/usr/bin/env bash
# The web zip, as a player and a site take it: scripts/package makes NAME-VERSION-web.zip of the
# bundled game and of an author's tree whose names hold spaces and letters beyond ASCII, with
# more files than a site takes in a zip; each zip has index.html at its root and a handful of
# files, and plays in Chromium from a loopback server and opened from the disk (play-site.mjs):
# its title and favicon, the main menu as vaelmoor-shot draws it, a click to another scene.
# Usage: web_zip.sh NATIVE_BUILD_DIR WEB_BUILD_DIR FONT_FILE OUT_DIR
set -euo pipefail
# shellcheck source=tests/package/lib.sh
source "$(dirname "$0")/lib.sh"
project=$(cd "$(dirname "$0")/../.." && pwd)
build=$(realpath "$1") font=$3 out=$4
export VAELMOOR_BUILD_DIR=$build VAELMOOR_WEB_BUILD_DIR=$2
# The Windows zips have their own step, under Wine.
export VAELMOOR_SFML_MINGW_DIR=$out/no-sfml-for-windows
version=$(sed -n 's/^project(Vaelmoor VERSION \([^ ]*\) .*/\1/p' "$project/CMakeLists.txt")
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
rm -rf "$out"
mkdir -p "$out"

# unpacked ZIP DIR: the zip unpacked into DIR, holding index.html at its root and no file of the
# tree but its licences (the pack holds them), in at most 30 files.
unpacked() {
    local zip=$1 dir=$2 listing count
    [ -f "$zip" ] || fail "no $zip among: $(ls "$(dirname "$zip")")"
    listing=$(zipinfo -1 "$zip")
    grep -qx index.html <<<"$listing" || fail "$zip has no index.html at its root: $listing"
    count=$(grep -vc '/$' <<<"$listing")
    [ "$count" -le 30 ] || fail "$zip holds $count files"
    if grep -v '^Assets/Licenses/' <<<"$listing" | grep -E '\.(json|ogg|wav|ttf|txt|md)$' |
        grep -vE '^(copyright\.txt|Licenses/[^/]+\.txt)$'; then
        fail "$zip holds the files above of the tree, beside its pack"
    fi
    unzip -q "$zip" -d "$dir"
    echo "$(basename "$zip"): $count files, $(stat -c %s "$zip") bytes"
}

# The bundled game: its Credits button leads to the credits.
"$project/scripts/package" "$project/Assets" "$out/bundled" >"$out/bundled.log" 2>&1 ||
    { cat "$out/bundled.log" >&2; fail "scripts/package on the bundled game"; }
unpacked "$out/bundled/vaelmoor-$version-web.zip" "$out/bundled/site"
"$build/vaelmoor-shot" "$project/Assets" Scenes/main_menu "$out/bundled/menu.png" 2>/dev/null
"$build/vaelmoor-shot" "$project/Assets" Scenes/credits "$out/bundled/credits.png" \
    --mouse 460,420 2>/dev/null
node "$project/web/tests/play-site.mjs" "$out/bundled/site" Vaelmoor "$out/bundled/menu.png" \
    460 420 "$out/bundled/credits.png" "$out/bundled/pictures"

# An author's tree in a folder of such names, its art too, with 1,100 texts besides: the main
# menu's button leads to Scenes/exit.
tree="$out/Mon jeu été/Assets"
make_small_game "$tree" "$font"
mv "$tree/Sprites/button.png" "$tree/Sprites/bouton été.png"
mv "$tree/Backgrounds/menu.png" "$tree/Backgrounds/fond de lande Ωμέγα.png"
sed -i 's|"Sprites/button"|"Sprites/bouton été"|; s|"Backgrounds/menu"|"Backgrounds/fond de lande Ωμέγα"|' \
    "$tree/Scenes/main_menu.json" "$tree/Scenes/escape.json"
mkdir -p "$tree/Text/notes ü"
for i in $(seq 1100); do printf "note %d" "$i" >"$tree/Text/notes ü/note $i.txt"; done
title="Lande \"Ωμέγα\" l'été"
jq -n --arg title "$title" '{title: $title, version: "1.2"}' >"$tree/../game.json"
"$project/scripts/package" --name moor-web-2 "$tree" "$out/author" >"$out/author.log" 2>&1 ||
    { cat "$out/author.log" >&2; fail "scripts/package on the author's tree"; }
unpacked "$out/author/moor-web-2-1.2-web.zip" "$out/author/site"
grep -qxF '<title>Lande &quot;Ωμέγα&quot; l&#39;été</title>' "$out/author/site/index.html" ||
    fail "the title line: $(grep '<title>' "$out/author/site/index.html")"
"$build/vaelmoor-shot" "$tree" Scenes/main_menu "$out/author/menu.png" 2>/dev/null
node "$project/web/tests/play-site.mjs" "$out/author/site" "$title" "$out/author/menu.png" \
    150 150 exit "$out/author/pictures"

#!/usr/bin/env bash
# An author ships a game of their own: scripts/package makes both packages from a small generated
# tree under another name, into OUT_DIR (emptied first) for the tests that install them, with no
# metadata, and again under FULL_NAME into FULL_OUT_DIR with every field of its game.json set
# (its title FULL_TITLE) and licences in its Assets/Licenses; it refuses a tree with an error,
# naming the file, every name that is not a plain package name and every metadata value the
# packages cannot carry, saying which, and whether the file or an option gave it. The bundled
# game's packages made after them hold nothing of theirs.
# Usage: author.sh BUILD_DIR FONT_FILE NAME VERSION OUT_DIR FULL_NAME FULL_VERSION FULL_OUT_DIR
#                  FULL_TITLE
set -euo pipefail
# shellcheck source=tests/package/lib.sh
source "$(dirname "$0")/lib.sh"
project=$(cd "$(dirname "$0")/../.." && pwd)
build=$(realpath "$1") font=$2 name=$3 version=$4 out=$5 full_name=$6 full_version=$7 full_out=$8
full_title=$9
export VAELMOOR_BUILD_DIR=$build
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
rm -rf "$out" "$full_out"
mkdir -p "$out" "$full_out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A tree with an error: refused, the file named, nothing written.
make_small_game "$work/broken" "$font"
echo "notes" >"$work/broken/Scenes/notes.txt"
status=0
"$project/scripts/package" --name "$name" "$work/broken" "$work/refused" >"$work/log" 2>&1 ||
    status=$?
[ "$status" -eq 1 ] || { cat "$work/log" >&2; fail "a tree with an error: exit $status, expected 1"; }
grep -Eq "broken/Scenes/notes\.txt:[0-9]+:[0-9]+: error: " "$work/log" ||
    { cat "$work/log" >&2; fail "the refusal does not name Scenes/notes.txt"; }
[ -z "$(ls -A "$work/refused" 2>/dev/null)" ] || fail "packages written for a tree with errors"

# Names that are not plain package names, each refused before anything is built or written.
make_small_game "$work/game" "$font"
bad_names=("" a A Moor moor_test "moor test" -moor moor- ../moor moor/x "x;id" '$(id)' 'mo`id`'
    "moör" $'moor\ntest' "$(printf 'a%.0s' {1..65})")
for bad in "${bad_names[@]}"; do
    status=0
    "$project/scripts/package" --name "$bad" "$work/game" "$work/refused" >"$work/log" 2>&1 ||
        status=$?
    [ "$status" -eq 2 ] && grep -q "invalid name" "$work/log" ||
        { cat "$work/log" >&2; fail "name $(printf %q "$bad"): exit $status, expected 2 and \"invalid name\""; }
done
[ -z "$(ls -A "$work/refused" 2>/dev/null)" ] || fail "packages written under an invalid name"
# CPack itself holds to the same rule, for whoever calls it without the script.
if cpack --config "$build/CPackConfig.cmake" -G TGZ -B "$work/cpack" -D 'CPACK_PACKAGE_NAME=../evil' \
    >"$work/log" 2>&1; then
    fail "cpack accepted the name ../evil"
fi
grep -q 'package name "../evil"' "$work/log" || { cat "$work/log" >&2; fail "cpack's refusal"; }

# A maintainer that would break the control file is refused too.
status=0
DEBFULLNAME=$'Ann\nDepends: evil' DEBEMAIL=ann@example.org \
    "$project/scripts/package" --name "$name" "$work/game" "$work/refused" >"$work/log" 2>&1 ||
    status=$?
[ "$status" -eq 2 ] || { cat "$work/log" >&2; fail "a maintainer of two lines: exit $status, expected 2"; }

# Metadata the packages cannot carry, each refused with what is wrong, before anything is built.
refuse_metadata() { # JSON_OR_OPTION... EXPECTED_MESSAGE: the last argument is the message
    local expected=${*: -1} status=0
    local options=("${@:1:$#-1}")
    "$project/scripts/package" --name "$name" "${options[@]}" "$work/game" "$work/refused" \
        >"$work/log" 2>&1 || status=$?
    [ "$status" -eq 2 ] && grep -qF "$expected" "$work/log" ||
        { cat "$work/log" >&2; fail "metadata ${options[*]}: exit $status, expected 2 and: $expected"; }
}
metadata_case() { # JSON EXPECTED_MESSAGE
    printf '%s' "$1" >"$work/meta.json"
    refuse_metadata --metadata "$work/meta.json" "$2"
}
metadata_case '{"title": "Moor"' 'meta.json: '
metadata_case '["Moor"]' 'must hold one JSON object'
metadata_case '{"tilte": "Moor"}' 'unknown key "tilte"; did you mean "title"?; the keys are: title version'
metadata_case '{"license": "MIT"}' 'unknown key "license"; did you mean "licence"?'
metadata_case '{"version": 2}' '"version" must be a string'
metadata_case '{"version": "v2"}' '"version" "v2" must begin with a digit'
metadata_case '{"title": ""}' '"title" is empty'
metadata_case '{"summary": "The game of the moor"}' '"summary" begins with an article'
metadata_case '{"summary": "Game of the moor."}' '"summary" ends with a full stop'
metadata_case '{"description": "Line one\nline two"}' '"description" holds a line break'
metadata_case '{"title": "Moor <b>"}' '"title" holds one of ; < > &'
metadata_case '{"icon": "nowhere.png"}' "\"icon\": no file $work/nowhere.png"
metadata_case '{"icon": "meta.json"}' 'is not a PNG picture'
metadata_case '{"id": "moor"}' '"id" "moor" must be a reverse domain name'
metadata_case '{"maintainer": "Ann"}' '"maintainer" must be a name and a mail address'
metadata_case '{"licence": "free for all"}' '"licence" "free for all" must be an SPDX licence name'
metadata_case '{"homepage": "example.org"}' '"homepage" must be an http:// or https:// address'
# Characters that read otherwise than they are, or end the line, in every locale; a name the
# Debian contact syntax takes apart.
for locale in C C.UTF-8; do
    (
        export LC_ALL=$locale
        metadata_case '{"title": "Moor\u0000Light"}' '"title" holds a line break or another control character (U+0000)'
        metadata_case '{"summary": "Moor\u0085Light"}' '"summary" holds a line break or another control character (U+0085)'
        metadata_case '{"description": "Moor\u2028Light"}' '"description" holds a line break or another control character (U+2028)'
        metadata_case '{"title": "Moor \u202eLight"}' '"title" holds a bidirectional control character (U+202E)'
        metadata_case '{"summary": "Moor \u2067Light"}' '"summary" holds a bidirectional control character (U+2067)'
        metadata_case '{"maintainer": "Ann \u202eAuthor <ann@example.org>"}' '"maintainer" holds a bidirectional control character (U+202E)'
        refuse_metadata --title $'Moor \xe2\x80\xaeLight' 'error: --title holds a bidirectional control character (U+202E)'
        refuse_metadata --summary $'Moor \xe2\x80\xa8Light' 'error: --summary holds a line break or another control character (U+2028)'
        refuse_metadata --title $'Moor \xffLight' 'error: --title is not UTF-8 text'
        metadata_case $'{"title": "Moor \xffLight"}' 'meta.json is not UTF-8 text'
    )
done
# Names the Debian contact syntax takes apart (quotes, escapes, lists, comments, groups).
for maintainer in 'Ann \" Author' 'Ann \\\" Author' 'Ann \\ Author' 'Ann, Author' 'Ann (Author)' \
    'Ann: Author'; do
    metadata_case "{\"maintainer\": \"$maintainer <ann@example.org>\"}" \
        "\"maintainer\" has a name holding one of"
done
refuse_metadata --version 1.0-1 'error: --version "1.0-1" must begin with a digit'
refuse_metadata --metadata "$work/none.json" 'no metadata file'
# An option's value is the option's, not the file's, even where a file gives the game's others;
# a path it gives is the working folder's.
echo '{"title": "Moor", "version": "1.0"}' >"$work/meta.json"
option_cases=(
    "--version v1.0|error: --version \"v1.0\" must begin with a digit"
    "--icon art/nope.png|error: --icon: no file $PWD/art/nope.png"
    "--id moor|error: --id \"moor\" must be a reverse domain name"
    "--summary The moor|error: --summary begins with an article")
for case in "${option_cases[@]}"; do
    option=${case%%|*}
    refuse_metadata --metadata "$work/meta.json" "${option%% *}" "${option#* }" "${case#*|}"
done
[ -z "$(ls -A "$work/refused" 2>/dev/null)" ] || fail "packages written for refused metadata"

# The good tree: two packages, under the name, by its author.
DEBFULLNAME="Ann Author" DEBEMAIL=ann@example.org \
    "$project/scripts/package" --name "$name" "$work/game" "$out" >"$work/log" 2>&1 ||
    { cat "$work/log" >&2; fail "scripts/package on a good tree"; }
tarball=${name}-${version}-linux-$(uname -m).tar.gz
deb=${name}_${version}_$(dpkg --print-architecture).deb
[ -f "$out/$tarball" ] && [ -f "$out/$deb" ] && [ "$(ls "$out" | wc -l)" -eq 2 ] ||
    fail "wrote $(ls "$out"), expected $tarball and $deb"
maintainer=$(dpkg-deb -f "$out/$deb" Maintainer)
[ "$maintainer" = "Ann Author <ann@example.org>" ] || fail "the package's maintainer is $maintainer"
grep -q '^Copyright (C) [0-9]* Ann Author (' <(dpkg-deb --fsys-tarfile "$out/$deb" |
    tar -xO "./usr/share/doc/$name/copyright") || fail "the copyright is not Ann Author's"

# Every field set, in game.json beside the Assets: each lands where a player's system reads it.
full=$work/full
make_small_game "$full/Assets" "$font"
# The licences of the game's files, where the packages look for them.
mkdir -p "$full/art" "$full/Assets/Licenses"
echo "Creative Commons Attribution 4.0 International" >"$full/Assets/Licenses/CC-BY-4.0.txt"
cp "$project/Assets/Licenses/Roboto.txt" "$full/Assets/Licenses/Roboto.txt"
licences=(Licenses/CC-BY-4.0.txt Licenses/Roboto.txt)
convert -size 300x200 xc:'#30a0a0' "$full/art/icon.png"
cat >"$full/game.json" <<JSON
{
  "title": $(jq -n --arg title "$full_title" '$title'),
  "version": "$full_version",
  "summary": "Short night on the moor",
  "description": "Three scenes, one button, and a long way home across the heather.",
  "icon": "art/icon.png",
  "id": "org.example.MoorLight",
  "maintainer": "Bea & Ben Builder <bea@example.org>",
  "licence": "CC-BY-4.0",
  "homepage": "https://example.org/moor"
}
JSON
DEBFULLNAME="Ann Author" DEBEMAIL=ann@example.org \
    "$project/scripts/package" --name "$full_name" "$full/Assets" "$full_out" >"$work/log" 2>&1 ||
    { cat "$work/log" >&2; fail "scripts/package with every metadata field"; }
full_deb=$full_out/${full_name}_${full_version}_$(dpkg --print-architecture).deb
[ -f "$full_out/${full_name}-${full_version}-linux-$(uname -m).tar.gz" ] && [ -f "$full_deb" ] ||
    fail "wrote $(ls "$full_out"), not the packages of version $full_version"
field() { dpkg-deb -f "$full_deb" "$1"; }
[ "$(field Version)" = "$full_version" ] || fail "Version: $(field Version)"
[ "$(field Maintainer)" = "Bea & Ben Builder <bea@example.org>" ] || fail "Maintainer: $(field Maintainer)"
[ "$(field Homepage)" = "https://example.org/moor" ] || fail "Homepage: $(field Homepage)"
[ "$(field Description | head -n 1)" = "Short night on the moor" ] || fail "Description: $(field Description)"
dpkg-deb -x "$full_deb" "$work/full-root"
root=$work/full-root
grep -qxF "Name=$full_title" "$root/usr/share/applications/$full_name.desktop" || fail "menu title"
metainfo=$root/usr/share/metainfo/org.example.MoorLight.metainfo.xml
[ -f "$metainfo" ] || fail "no AppStream file under the id: $(ls "$root/usr/share/metainfo")"
for line in '<id>org.example.MoorLight</id>' '<project_license>CC-BY-4.0</project_license>' \
    '<url type="homepage">https://example.org/moor</url>' '<developer_name>Bea &amp; Ben Builder</developer_name>'; do
    grep -qF "$line" "$metainfo" || fail "the AppStream file lacks $line"
done
copyright=$root/usr/share/doc/$full_name/copyright
grep -q "^Copyright (C) [0-9]* Bea & Ben Builder (the pictures, sounds, texts and scenes of $full_title," \
    "$copyright" || fail "copyright: $(head -n 4 "$copyright")"
# Each package carries the licence line and the licences of the files: the Debian package in its
# copyright file, the tarball in copyright.txt beside the game.
mkdir "$work/full-tarball"
tar -xzf "$full_out/${full_name}-${full_version}-linux-$(uname -m).tar.gz" -C "$work/full-tarball"
for where in "$copyright|$root/usr/lib/games/$full_name/Assets" \
    "$work/full-tarball/$full_name/copyright.txt|$work/full-tarball/$full_name/Assets"; do
    grep -qF 'under the licence CC-BY-4.0.' "${where%%|*}" ||
        fail "${where%%|*} names no licence: $(cat "${where%%|*}" 2>&1 | head -n 6)"
    for licence in "${licences[@]}"; do
        cmp -s "$full/Assets/$licence" "${where#*|}/$licence" || fail "${where#*|} lacks $licence"
    done
done
# The bundled game packaged next, from the same build folder: nothing of the game before it in
# either package, its game's window title included (compiled into the program).
env -u DEBFULLNAME -u DEBEMAIL "$project/scripts/package" "$project/Assets" "$work/bundled" \
    >"$work/log" 2>&1 || { cat "$work/log" >&2; fail "scripts/package on the bundled game"; }
bundled_deb=$work/bundled/vaelmoor_${version}_$(dpkg --print-architecture).deb
dpkg-deb -x "$bundled_deb" "$work/bundled/root"
dpkg-deb -e "$bundled_deb" "$work/bundled/root/DEBIAN"
tar -xzf "$work/bundled/vaelmoor-${version}-linux-$(uname -m).tar.gz" -C "$work/bundled/root"
grep -qxF "Name=Vaelmoor" "$work/bundled/root/usr/share/applications/vaelmoor.desktop" ||
    fail "the bundled game's menu title: $(grep Name= "$work/bundled/root/usr/share/applications/vaelmoor.desktop")"
for text in "$full_title" "$full_version" "Ben Builder" "Ann Author" org.example.MoorLight \
    CC-BY-4.0 example.org/moor "Short night on the moor"; do
    if grep -rlF -- "$text" "$work/bundled/root" >"$work/found"; then
        fail "the bundled game's packages hold \"$text\", of the game packaged before them: $(cat "$work/found")"
    fi
done
echo "refused a broken tree, ${#bad_names[@]} invalid names, 43 kinds of bad metadata and" \
    "${#option_cases[@]} bad options;" \
    "packaged $name: $tarball, $deb; and with every metadata field: $(basename "$full_deb")"

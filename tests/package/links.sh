#!/usr/bin/env bash
# An author's tree with links, packaged by scripts/package: a link that leads out of the tree
# outside the kind folders (/etc/shadow as a licence) and a link in a kind folder to a file not
# everyone may read are refused, named, with nothing written, and so is a second file of one
# identifier (an editor's backup, main_menu.json~); links to folders are left out; the
# packages hold exactly the tree the game reads, each link's content under its own name, no link
# and nothing else from outside. CPack's dependency scan looks at the game only, not at every
# asset. A name the distribution has is refused unless --allow-name-clash. Files of names Windows
# cannot hold or no package can store are refused, each named.
# Usage: links.sh BUILD_DIR FONT_FILE NAME
set -euo pipefail
# shellcheck source=tests/package/lib.sh
source "$(dirname "$0")/lib.sh"
project=$(cd "$(dirname "$0")/../.." && pwd)
build=$(realpath "$1") font=$2 name=$3
export VAELMOOR_BUILD_DIR=$build
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The world outside the tree: a folder of drafts, a shared picture anyone may read.
mkdir -p "$work/drafts" "$work/shared"
echo "a note, not a scene" >"$work/drafts/notes.txt"
convert -size 20x10 xc:'#a0a0ff' "$work/shared/far.png"
chmod 0644 "$work/shared/far.png"
game=$work/game/Assets
make_small_game "$game" "$font"
printf 'Once' >"$game/Text/intro.md"
mkdir -p "$game/Licenses"
ln -s ../../../drafts "$game/Scenes/drafts"           # a folder link: the game never enters it
ln -s /etc/security "$game/Licenses/security"         # another
ln -s ../../../shared/far.png "$game/Sprites/far.png"  # a kind folder's link out of the tree
ln -s button.png "$game/Sprites/copy.png"             # and within it
ln -s ../Text/intro.md "$game/Licenses/intro.txt"      # elsewhere, within the tree
# Every call of `file`, to see what CPack's scan looks at.
mkdir -p "$work/bin"
printf '#!/bin/sh\necho "$@" >>"%s"\nexec /usr/bin/file "$@"\n' "$work/file-calls" >"$work/bin/file"
chmod +x "$work/bin/file"
export PATH=$work/bin:$PATH

refused() { # LINK TARGET RULE: the tree with LINK -> TARGET added is refused, the link named
    ln -s "$2" "$game/$1"
    local status=0
    "$project/scripts/package" --name "$name" "$game" "$work/refused" >"$work/log" 2>&1 || status=$?
    rm "$game/$1"
    [ "$status" -eq 1 ] || { cat "$work/log" >&2; fail "$1 -> $2: exit $status, expected 1"; }
    grep -Eq "game/Assets/$1:1:1: error: .*\[$3\]" "$work/log" ||
        { cat "$work/log" >&2; fail "$1 -> $2: the refusal does not name it as $3"; }
    [ -z "$(ls -A "$work/refused" 2>/dev/null)" ] || fail "$1 -> $2: packages written"
}
[ "$(stat -c %a /etc/shadow)" != 644 ] || fail "/etc/shadow is readable by everyone here"
refused Licenses/shadow.txt /etc/shadow link-outside
refused Text/shadow.md /etc/shadow link-unreadable

# An editor's backup beside its scene: a second file of the scene's identifier, which the game
# reads too; refused, both files named, with nothing written.
cp "$game/Scenes/main_menu.json" "$game/Scenes/main_menu.json~"
status=0
"$project/scripts/package" --name "$name" "$game" "$work/refused" >"$work/log" 2>&1 || status=$?
rm "$game/Scenes/main_menu.json~"
said=$(grep -E 'game/Assets/Scenes/main_menu\.json~?:1:1: error: .*\[duplicate-id\]' "$work/log" ||
    true)
if [ "$status" -ne 1 ] || ! grep -q 'main_menu\.json~' <<<"$said" ||
    ! grep -q 'main_menu\.json\($\|[^~]\)' <<<"$said"; then
    cat "$work/log" >&2
    fail "a backup of a scene: exit $status, expected 1 naming both files"
fi
[ -z "$(ls -A "$work/refused" 2>/dev/null)" ] || fail "a backup of a scene: packages written"

# A name the distribution has: refused before anything else, unless allowed.
status=0
"$project/scripts/package" --name xdotool "$game" "$work/refused" >"$work/log" 2>&1 || status=$?
[ "$status" -eq 2 ] && grep -q "the distribution has a package named xdotool" "$work/log" ||
    { cat "$work/log" >&2; fail "--name xdotool: exit $status, expected 2 and why"; }
ln -s /etc/shadow "$game/Licenses/shadow.txt"
status=0
"$project/scripts/package" --allow-name-clash --name xdotool "$game" "$work/refused" \
    >"$work/log" 2>&1 || status=$?
rm "$game/Licenses/shadow.txt"
[ "$status" -eq 1 ] && grep -q "link-outside" "$work/log" ||
    { cat "$work/log" >&2; fail "--allow-name-clash: exit $status, expected the tree's refusal"; }

# Names the Windows zip cannot carry (a device's, a last dot, a '*', two of one name but for
# case) and names CPack cannot store (not UTF-8, a backslash): the check warns, packaging refuses,
# naming each, and writes nothing.
names=(Sprites/aux.png Licenses/CON Licenses/dot. 'Licenses/a*b.txt' Licenses/credits.txt
    Licenses/Credits.txt $'Licenses/caf\xe9.txt' 'Licenses/back\slash.txt')
for file in "${names[@]}"; do
    cp "$game/Sprites/button.png" "$game/$file"
done
status=0
"$project/scripts/package" --name "$name" "$game" "$work/refused" >"$work/log" 2>&1 || status=$?
for file in "${names[@]}"; do
    rm -- "$game/$file"
done
[ "$status" -eq 1 ] || { cat "$work/log" >&2; fail "names Windows cannot hold: exit $status, expected 1"; }
for file in "${names[@]}"; do
    case $file in
    Licenses/[cC]redits.txt) continue ;;  # one is named, as the other's twin
    esac
    LC_ALL=C grep -aqF "Assets/$file:1:1: error:" "$work/log" ||
        { cat "$work/log" >&2; fail "the refusal does not name $file"; }
done
# CPack folds the lines it passes on: the rule's name may be on a line of its own.
LC_ALL=C grep -aEq 'Assets/Licenses/[cC]redits.txt:1:1: error:' "$work/log" &&
    grep -aq '\[case-collision\]' "$work/log" ||
    { cat "$work/log" >&2; fail "the refusal does not name credits.txt and Credits.txt"; }
[ -z "$(ls -A "$work/refused" 2>/dev/null)" ] || fail "names Windows cannot hold: packages written"

# The tree as it stands: packaged, with the folder links said.
"$project/scripts/package" --name "$name" "$game" "$work/out" >"$work/log" 2>&1 ||
    { cat "$work/log" >&2; fail "scripts/package on a tree with good links"; }
for link in Scenes/drafts Licenses/security; do
    grep -q "game/Assets/$link:1:1: warning: .*\[folder-link\]" "$work/log" ||
        { cat "$work/log" >&2; fail "$link is not said to be left out"; }
done
if [ -s "$work/file-calls" ] && grep -q Assets "$work/file-calls"; then
    fail "CPack ran file on $(grep -c Assets "$work/file-calls") assets"
fi

# What the game reads: every file, and every link to a file, under its own path.
expected=$( (cd "$game" && find . -type f -o -type l -xtype f) | sed 's|^\./||' | sort)
tarball=$(ls "$work"/out/*.tar.gz)
deb=$(ls "$work"/out/*.deb)
mkdir "$work/unpacked"
tar -xzf "$tarball" -C "$work/unpacked"
shipped=$work/unpacked/$name/Assets
[ "$( (cd "$shipped" && find . -type f) | sed 's|^\./||' | sort)" = "$expected" ] ||
    fail "the tarball's Assets hold $(cd "$shipped" && find . -type f | sort), expected $expected"
[ -z "$(find "$shipped" -type l)" ] || fail "links in the tarball: $(find "$shipped" -type l)"
cmp -s "$shipped/Sprites/far.png" "$work/shared/far.png" || fail "Sprites/far.png is not its target"
cmp -s "$shipped/Licenses/intro.txt" "$game/Text/intro.md" || fail "Licenses/intro.txt"
# The checker finds in it what it finds in the tree, but for the links the packages left out.
findings() { "$build/vaelmoor-check" "$1" | sed "s|^$1/||" | grep -v '^[0-9]* error' | sort; }
[ "$(findings "$shipped")" = "$(findings "$game" | grep -v '\[folder-link\]$')" ] ||
    fail "the tarball's tree checks otherwise than the tree: $(findings "$shipped")"
# Type and path of each entry under Assets but folders ("l ./a -> b" for a link).
in_deb=$(dpkg-deb -c "$deb" | awk -v dir="./usr/lib/games/$name/Assets/" '
    { path = $(NF - 1) == "->" ? $(NF - 2) : $NF }
    index(path, dir) == 1 && substr($1, 1, 1) != "d" {
        print substr($1, 1, 1) " " substr(path, length(dir) + 1) }' | sort -k 2)
[ "$(echo "$in_deb" | cut -c3-)" = "$expected" ] ||
    fail "the Debian package's Assets hold $in_deb, expected $expected"
! echo "$in_deb" | grep -q '^[^-]' || fail "not only plain files in the Debian package: $in_deb"
calls=0
[ ! -f "$work/file-calls" ] || calls=$(wc -l <"$work/file-calls")
echo "refused 2 links, ${#names[@]} names and a name apt knows; packaged $(echo "$expected" | wc -l) files," \
    "links as their content, folder links left out; \`file\` ran $calls times"

#!/usr/bin/env bash
# An author ships a game of their own: scripts/package makes both packages from a small generated
# tree under another name, into OUT_DIR (emptied first) for the tests that install them; it
# refuses a tree with an error, naming the file, and every name that is not a plain package name.
# Usage: author.sh BUILD_DIR FONT_FILE NAME VERSION OUT_DIR
set -euo pipefail
source "$(dirname "$0")/lib.sh"
project=$(cd "$(dirname "$0")/../.." && pwd)
build=$(realpath "$1") font=$2 name=$3 version=$4 out=$5
export VAELMOOR_BUILD_DIR=$build
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
rm -rf "$out"
mkdir -p "$out"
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
echo "refused a broken tree and ${#bad_names[@]} invalid names; packaged $name: $tarball, $deb"

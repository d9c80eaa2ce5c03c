#!/usr/bin/env bash
# Plays the tarball as a player would: unpacks it into a folder of its own, far from the build,
# checks that every library the game loads comes from the package or the system's own set, and
# plays it from the main menu out through the exit scene, started by its bare name through a link
# to its launcher on PATH. Where mount namespaces are allowed
# (root), the checks and the game run with the system's copies of the libraries the package
# carries hidden (bare_system.sh), as on a machine that has only the system's own set.
# Usage: tarball.sh TARBALL NAME TITLE X Y COLOUR BUILD_DIR SOURCE_DIR
#   TITLE: the title its window must carry
#   (X, Y): a point on a main-menu button leading to Scenes/exit, COLOUR its hover art there
set -euo pipefail
# shellcheck source=tests/package/lib.sh
source "$(dirname "$0")/lib.sh"
run_under_display "$0" "$@"

tarball=$1 name=$2 title=$3 x=$4 y=$5 colour=$6 build=$(realpath "$7") source=$(realpath "$8")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# The libraries the built game takes from the system outside its own set are the ones the
# package must carry: the game runs with the system's copies hidden.
bare=("$(cd "$(dirname "$0")" && pwd)/bare_system.sh" "$build/vaelmoor")
if ! unshare --mount --propagation private true 2>/dev/null; then
    echo "NOTE: no mount namespace here: the system's libraries stay visible; ldd checks alone"
    bare=()
fi

[ -f "$tarball" ] || fail "no tarball $tarball"
mkdir "$work/player"
tar -xzf "$tarball" -C "$work/player"
dir=$work/player/$name
[ "$(ls "$work/player")" = "$name" ] || fail "the tarball holds $(ls "$work/player"), not $name/ alone"
[ -x "$dir/$name" ] || fail "no executable $name/$name"
[ -d "$dir/Assets" ] && [ ! -L "$dir/Assets" ] || fail "no Assets folder beside the game"
[ -f "$dir/Assets/Scenes/main_menu.json" ] || fail "no Assets/Scenes/main_menu.json"
check_libraries "$dir" "$dir/$name" < <(ldd "$dir/$name") || fail "libraries"
if [ ${#bare[@]} -gt 0 ]; then
    check_libraries "$dir" "$dir/$name" < <("${bare[@]}" ldd "$dir/$name") ||
        fail "libraries, with the system's copies hidden"
fi

# The launcher starts the game by its full path from wherever it is linked: the game itself, so
# started, would look for Assets in the working folder.
[ -x "$dir/$name.sh" ] || fail "no launcher $name/$name.sh"
mkdir "$work/bin"
ln -s "$dir/$name.sh" "$work/bin/$name"
cd "$work"
unset LD_LIBRARY_PATH
PATH="$work/bin:$PATH" play_menu_to_exit "$work" "$title" "$x" "$y" "$colour" "${bare[@]}" "$name" ||
    fail "playing the unpacked game through a link to its launcher on PATH"
check_maps "$work/maps.txt" " $dir/lib/libsfml-graphics" "$build" "$source" ||
    fail "where the game's files came from"
echo "unpacked $(basename "$tarball"), started by a link to its launcher on PATH, loaded only its own and system libraries$([ ${#bare[@]} -gt 0 ] && echo ", also with the system's copies of the others hidden"), played the menu to the exit"

#!/usr/bin/env bash
# Installs the Debian package into this system with apt-get, starts the game by its command on
# PATH, plays its main menu out through the exit scene, and purges the package. Only where asked
# to (CI=true, or VAELMOOR_TEST_INSTALL=1): otherwise it says so and exits 77, which CTest reports
# as skipped.
# Usage: deb_install.sh DEB NAME TITLE X Y COLOUR BUILD_DIR SOURCE_DIR
#   TITLE: the title its window must carry
#   (X, Y): a point on a main-menu button leading to Scenes/exit, COLOUR its hover art there
set -euo pipefail
if [ "${CI:-}" != true ] && [ "${VAELMOOR_TEST_INSTALL:-}" != 1 ]; then
    echo "SKIPPED: installing $(basename "$1") into this system needs CI=true or VAELMOOR_TEST_INSTALL=1"
    exit 77
fi
# shellcheck source=tests/package/lib.sh
source "$(dirname "$0")/lib.sh"
run_under_display "$0" "$@"

deb=$(realpath "$1") name=$2 title=$3 x=$4 y=$5 colour=$6 build=$(realpath "$7") source=$(realpath "$8")
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
[ -f "$deb" ] || fail "no package $deb"
if dpkg-query -W -f='${Status}' "$name" 2>/dev/null | grep -q installed; then
    fail "a package $name is installed already; this test would replace it and purge it"
fi
work=$(mktemp -d)
installed=
cleanup() {
    if [ -n "$installed" ]; then
        DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq -o DPkg::Lock::Timeout=120 "$name" \
            >/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT
apt_get() {
    DEBIAN_FRONTEND=noninteractive apt-get -y -qq -o DPkg::Lock::Timeout=120 "$@" </dev/null
}

installed=yes
apt_get install "$deb" >"$work/apt.txt" 2>&1 || { cat "$work/apt.txt" >&2; fail "apt-get install"; }
# A player's PATH has /usr/games; root's, as Debian sets it, does not.
case ":$PATH:" in *:/usr/games:*) ;; *) PATH=$PATH:/usr/games ;; esac
[ "$(command -v "$name")" = "/usr/games/$name" ] || fail "$name on PATH is $(command -v "$name")"

cd "$work"
play_menu_to_exit "$work" "$title" "$x" "$y" "$colour" "$name" || fail "playing the installed game"
check_maps "$work/maps.txt" " /usr/lib/games/$name/$name$" "$build" "$source" ||
    fail "where the game's files came from"

apt_get purge "$name" >"$work/apt.txt" 2>&1 || { cat "$work/apt.txt" >&2; fail "apt-get purge"; }
installed=
for path in "/usr/games/$name" "/usr/lib/games/$name" "/usr/share/applications/$name.desktop"; do
    [ ! -e "$path" ] || fail "$path is still there after the purge"
done
echo "installed $(basename "$deb"), played $name from PATH to the exit, purged it"

#!/usr/bin/env bash
# The Debian package as Debian's tools see it: lintian without error or warning, its menu entry
# and AppStream metadata valid, its files where a game's belong, dependencies found from the
# binary, no library of its own inside.
# Usage: deb_lint.sh DEB NAME MAKE_ASSETS [COLOUR]
#   the icon must be the one MAKE_ASSETS (vaelmoor-make-assets) draws, or with COLOUR, come from
#   a picture of that colour
set -euo pipefail
deb=$1 name=$2 make_assets=$3 colour=${4:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

[ -f "$deb" ] || fail "no package $deb"
lintian --fail-on error,warning "$deb" || fail "lintian"
dpkg-deb -x "$deb" "$work/root"
root=$work/root
desktop-file-validate "$root/usr/share/applications/$name.desktop" || fail "desktop-file-validate"
metainfo=("$root"/usr/share/metainfo/*.metainfo.xml)
[ ${#metainfo[@]} -eq 1 ] || fail "expected one AppStream file, found ${#metainfo[@]}"
appstreamcli validate --no-net "${metainfo[0]}" || fail "appstreamcli validate"
grep -q "<launchable type=\"desktop-id\">$name.desktop</launchable>" "${metainfo[0]}" ||
    fail "the AppStream file does not name $name.desktop"

game=$root/usr/lib/games/$name/$name
[ -x "$game" ] || fail "no /usr/lib/games/$name/$name"
[ -f "$root/usr/lib/games/$name/Assets/Scenes/main_menu.json" ] || fail "no Assets beside the game"
launcher=$root/usr/games/$name
[ -x "$launcher" ] || fail "no launcher /usr/games/$name"
grep -q "^exec /usr/lib/games/$name/$name \"\$@\"$" "$launcher" ||
    fail "the launcher does not start the game by its full path"
grep -q "^Exec=$name$" "$root/usr/share/applications/$name.desktop" || fail "the menu entry does not run $name"
icon=$root/usr/share/icons/hicolor/256x256/apps/$name.png
[ "$(identify -format '%m %wx%h' "$icon")" = "PNG 256x256" ] || fail "the icon is not a 256 px PNG"
if [ -n "$colour" ]; then
    centre=$(convert "$icon" -crop 1x1+128+128 -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}' | head -n 1)
    [ "$centre" = "$colour" ] || fail "the icon's centre is $centre, not $colour from the game's picture"
else
    "$make_assets" --icon "$work/icon.png" && cmp "$icon" "$work/icon.png" ||
        fail "the icon is not the one the asset generator draws"
fi
if readelf -d "$game" | grep -Eq 'RPATH|RUNPATH'; then
    fail "the game has a run path: Debian's libraries are found where they are installed"
fi
if find "$root" -name '*.so*' | grep -q .; then
    fail "the package carries libraries: $(find "$root" -name '*.so*')"
fi
depends=$(dpkg-deb -f "$deb" Depends)
for library in libsfml-graphics2.5 libsfml-audio2.5 libc6; do
    [[ $depends == *"$library"* ]] || fail "Depends lacks $library: $depends"
done
echo "lintian, desktop-file-validate and appstreamcli clean; Depends: $depends"

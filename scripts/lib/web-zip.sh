# The web package of scripts/package: NAME-VERSION-web.zip, the game as a site (index.html at the
# zip's root, as itch.io and similar sites take it), which plays from any static server and from
# the disk. Sourced after common.sh and web.sh.
# shellcheck shell=bash

# Sites refuse zips of more than 1,000 files; the game's are a handful and its licences.
web_zip_max_files=1000

# web_zip NAME VERSION ASSETS_DIR OUT_DIR BUILD_DIR TITLE COPYRIGHT LICENCE [ICON_FROM]: the zip
# of the tree at ASSETS_DIR, copied as the checker ships it, in OUT_DIR, its path printed. The
# page is titled TITLE; its favicon is the Linux packages' icon, drawn from ICON_FROM when given;
# copyright.txt names COPYRIGHT (empty: the authors of TITLE) and LICENCE as theirs. BUILD_DIR is
# the desktop build's (the checker, the packer, the metadata tool, the icon maker); the browser
# shell is built in web_build_dir.
# shellcheck disable=SC2154 # project_dir from common.sh, web_build_dir from web.sh
web_zip() {
    local name=$1 version=$2 assets=$3 out_dir=$4 build=$5 title=$6 copyright=$7 licence=$8
    local icon_from=${9:-}
    build_web_shell "$build" || return
    local stage
    stage=$(mktemp -d)
    local site=$stage/site
    # The shipped tree apart from the site: the pack holds it, and its licences are read beside.
    "$build/vaelmoor-check" --ship "$stage/Assets" "$assets" >&2 &&
        web_site "$site" "$stage/Assets" "$build/vaelmoor-pack" &&
        web_script_parts "$site/assets.pack" &&
        web_script_parts "$site/vaelmoor.wasm" || { rm -rf "$stage"; return 1; }
    # The title and the favicon, in place of the page's own title line.
    local escaped
    escaped=$("$build/tools/vaelmoor-metadata" --escape html "$title") &&
        heading="<title>$escaped</title>"$'\n''<link rel="icon" type="image/png" href="icon.png">' \
            awk '/^<title>.*<\/title>$/ { print ENVIRON["heading"]; next } { print }' \
            "$web_build_dir/web/site/index.html" >"$site/index.html" &&
        "$build/tools/vaelmoor-make-assets" --icon "$site/icon.png" ${icon_from:+"$icon_from"} ||
        { rm -rf "$stage"; return 1; }
    # The licences as the other packages ship them: the game's own beside its copyright file, the
    # program's and those of the libraries the module links in (FreeType, zlib) in Licenses.
    if [ -d "$stage/Assets/Licenses" ]; then
        mkdir -p "$site/Assets" && cp -r "$stage/Assets/Licenses" "$site/Assets/"
    fi
    mkdir -p "$site/Licenses" &&
        cp "$project_dir/LICENSE" "$site/Licenses/Vaelmoor.txt" &&
        cp "$web_freetype_dir/licenses/freetype.copyright" "$site/Licenses/FreeType.txt" &&
        cp "$web_freetype_dir/licenses/zlib.copyright" "$site/Licenses/zlib.txt" &&
        cmake -DTEMPLATE="$project_dir/packaging/copyright.in" -DOUT="$site/copyright.txt" \
            -DTITLE="$title" -DVERSION="$version" -DCOPYRIGHT="$copyright" \
            -DLICENCE="$licence" -DASSETS=Assets \
            -P "$project_dir/cmake/WriteGameCopyright.cmake" || { rm -rf "$stage"; return 1; }
    if ! web_site_valid "$site" "$escaped"; then
        rm -rf "$stage"
        return 1
    fi
    local zip=$out_dir/$name-$version-web.zip
    rm -f "$zip"
    (cd "$site" && zip -qrX "$zip" .) && unzip -tq "$zip" >/dev/null || { rm -rf "$stage"; return 1; }
    rm -rf "$stage"
    echo "$zip"
}

# web_site_valid SITE ESCAPED_TITLE: what a site and a browser read of the zip, held to their
# rules before it is written: index.html at the root titled once, a PNG favicon, scripts that
# parse, few files. Says what is wrong and returns 1 otherwise.
web_site_valid() {
    local site=$1 escaped=$2 count script
    count=$(find "$site" -type f | wc -l)
    if [ "$count" -gt "$web_zip_max_files" ]; then
        echo "package: error: the web zip would hold $count files, over the $web_zip_max_files sites take" >&2
        return 1
    fi
    if [ "$(grep -c '<title>' "$site/index.html")" -ne 1 ] ||
        ! grep -qxF "<title>$escaped</title>" "$site/index.html"; then
        echo "package: error: the web page's title is not <title>$escaped</title>" >&2
        return 1
    fi
    if [ "$(head -c 8 "$site/icon.png" | od -An -tx1 | tr -d ' \n')" != 89504e470d0a1a0a ]; then
        echo "package: error: the web page's favicon is not a PNG picture" >&2
        return 1
    fi
    for script in "$site"/*.js; do
        if ! node --check "$script" >/dev/null 2>"$site.node"; then
            head -n 5 "$site.node" >&2
            echo "package: error: $(basename "$script") does not parse" >&2
            return 1
        fi
    done
    rm -f "$site.node"
}

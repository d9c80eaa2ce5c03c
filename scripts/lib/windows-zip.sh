# The Windows packages of scripts/package: NAME-VERSION-windows-x64.zip, the game (unzip anywhere,
# double-click NAME/NAME.exe), and NAME-VERSION-author-tools-windows-x64.zip, the checker, the
# shot maker and the preview. Sourced after common.sh and windows.sh.
# shellcheck shell=bash

# The licences of what the Windows programs carry: SFML's own (which names the others), and
# Debian's copyright files of the same libraries, whose full texts they hold; zlib's, which the
# programs link in too.
# shellcheck disable=SC2154 # windows_* from windows.sh, project_dir from common.sh, sourced first
windows_licences() { # DIR
    mkdir -p "$1"
    cp "$windows_sfml_dir/license.md" "$1/SFML.txt"
    local pair
    for pair in OpenAL-Soft:libopenal1 FreeType:libfreetype6 Ogg:libogg0 Vorbis:libvorbis0a \
        FLAC:libflac12 zlib:libz-mingw-w64-dev; do
        cp "/usr/share/doc/${pair#*:}/copyright" "$1/${pair%%:*}.txt"
    done
}

# The version the Linux build's packages carry.
windows_version() { # LINUX_BUILD
    sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$1/CPackConfig.cmake"
}

# windows_zips NAME VERSION ASSETS_DIR OUT_DIR LINUX_BUILD_DIR [ICON_FROM]: builds the programs
# for Windows, the game's with NAME's icon (drawn as the Linux packages' is), and writes both
# zips to OUT_DIR, printing their paths. The tree is copied as the checker ships it. The game's
# version is VERSION; its title, copyright holder and licence the bundled game's unless
# windows_cmake_options gives others (VAELMOOR_PACKAGE_TITLE, VAELMOOR_WINDOWS_COPYRIGHT,
# VAELMOOR_PACKAGE_LICENCE): the Windows build would keep what it was last given.
# shellcheck disable=SC2154 # windows_* from windows.sh, project_dir from common.sh, sourced first
windows_zips() {
    local name=$1 version=$2 assets=$3 out_dir=$4 linux_build=$5 icon_from=${6:-}
    ensure_packages "${windows_packages[@]}" imagemagick
    local icon_dir=$windows_build_dir/icon
    mkdir -p "$icon_dir"
    "$linux_build/tools/vaelmoor-make-assets" --icon "$icon_dir/$name.png" ${icon_from:+"$icon_from"} &&
        convert "$icon_dir/$name.png" -define icon:auto-resize=256,48,32,16 "$icon_dir/$name.ico" ||
        return
    # The resource's strings escaped by the Linux build's metadata tool: the Windows build's own
    # does not run here.
    local windows_cmake_options=(-DVAELMOOR_PACKAGE_TITLE=Vaelmoor -DVAELMOOR_WINDOWS_COPYRIGHT=
        -DVAELMOOR_PACKAGE_LICENCE= "${windows_cmake_options[@]}"
        -DVAELMOOR_WINDOWS_VERSION="$version" -DVAELMOOR_WINDOWS_ICON="$icon_dir/$name.ico"
        -DVAELMOOR_METADATA_TOOL="$(cd "$linux_build" && pwd)/tools/vaelmoor-metadata")
    windows_build OFF vaelmoor-packaged "${windows_tools[@]}" >/dev/null || return

    local stage
    stage=$(mktemp -d)
    local game=$stage/game/$name tools=$stage/tools/$name-author-tools
    mkdir -p "$game" "$tools"
    "$linux_build/vaelmoor-check" --ship "$game/Assets" "$assets" >&2 || { rm -rf "$stage"; return 1; }
    x86_64-w64-mingw32-strip -o "$game/$name.exe" "$windows_build_dir/vaelmoor-packaged.exe"
    cp "$windows_build_dir/copyright.txt" "$game/"
    local program
    for program in "${windows_tools[@]}"; do
        x86_64-w64-mingw32-strip -o "$tools/$program.exe" "$windows_build_dir/$program.exe"
    done
    local folder
    for folder in "$game" "$tools"; do
        cp "$windows_sfml_dir/bin/openal32.dll" "$folder/"
        windows_licences "$folder/Licenses"
        cp "$project_dir/LICENSE" "$folder/Licenses/Vaelmoor.txt"
    done
    local game_zip=$out_dir/$name-$version-windows-x64.zip
    local tools_zip=$out_dir/$name-$version-author-tools-windows-x64.zip
    rm -f "$game_zip" "$tools_zip"
    (cd "$stage/game" && zip -qrX "$game_zip" "$name") &&
        (cd "$stage/tools" && zip -qrX "$tools_zip" "$name-author-tools") || { rm -rf "$stage"; return 1; }
    rm -rf "$stage"
    echo "$game_zip"
    echo "$tools_zip"
}

# The browser shell's sites: the web zip of scripts/package and the local server of
# scripts/play --web. Sourced after common.sh.
# shellcheck shell=bash

# shellcheck disable=SC2154 # project_dir from common.sh, sourced first
web_build_dir=$(realpath -m "${VAELMOOR_WEB_BUILD_DIR:-$project_dir/build-web}")
# FreeType and zlib for WebAssembly, which no Debian package has (web/CMakeLists.txt).
# shellcheck disable=SC2154
web_freetype_dir=$(realpath -m "${VAELMOOR_WEB_FREETYPE_DIR:-$project_dir/../shared/freetype-2.12.1-wasm}")

# Why the browser shell cannot be built here; nothing when it can.
web_unavailable() {
    if ! web_tools_installable; then
        echo "no emscripten on this system, nor a package of it"
    elif [ ! -f "$web_freetype_dir/lib/libfreetype.a" ]; then
        echo "no FreeType for WebAssembly in $web_freetype_dir"
    fi
}

# build_web_shell NATIVE_BUILD_DIR: the module, its script and the page, in web_build_dir/web/site.
# A build folder already configured keeps its settings (scripts/test's, say).
build_web_shell() {
    ensure_packages emscripten || return
    if [ ! -f "$web_build_dir/CMakeCache.txt" ]; then
        # emcmake names the command it runs on the error stream: only a failure's output is shown.
        local log
        log=$(mktemp)
        emcmake cmake -S "$project_dir" -B "$web_build_dir" -DVAELMOOR_NATIVE_BUILD_DIR="$1" \
            -DVAELMOOR_WEB_FREETYPE_DIR="$web_freetype_dir" "${project_cmake_options[@]}" \
            >"$log" 2>&1 || { cat "$log" >&2 && rm -f "$log" && return 1; }
        rm -f "$log"
    fi
    cmake --build "$web_build_dir" -j"$(nproc)" --target vaelmoor_web >/dev/null
}

# web_site DIR ASSETS_DIR PACK_EXE: the page, its scripts and the module in DIR (made), and the
# tree at ASSETS_DIR packed beside them as assets.pack.
web_site() {
    local dir=$1 assets=$2 pack=$3 file
    mkdir -p "$dir"
    for file in "$web_build_dir"/web/site/{index.html,*.js,vaelmoor.wasm}; do
        cp "$file" "$dir/" || return
    done
    "$pack" "$assets" "$dir/assets.pack"
}

# web_script_parts FILE: FILE's bytes as script files beside it, FILE.0.js, FILE.1.js ..., each
# one call vaelmoorBytes('NAME', PART, PARTS, 'BASE64'), which a page opened from the disk loads
# where it may not fetch FILE (web/shell/vaelmoor-shell.js). 4 MiB a part, more in a large file:
# a few hundred parts at most, for sites that take a zip of no more than 1,000 files.
web_script_parts() {
    local file=$1 name size part_size parts part
    name=$(basename "$file")
    size=$(stat -c %s "$file")
    part_size=$((size / 250 + 1))
    [ "$part_size" -ge 4194304 ] || part_size=4194304
    parts=$(((size + part_size - 1) / part_size))
    [ "$parts" -ge 1 ] || parts=1
    for ((part = 0; part < parts; part++)); do
        {
            printf "vaelmoorBytes('%s', %d, %d, '" "$name" "$part" "$parts"
            tail -c +$((part * part_size + 1)) "$file" | head -c "$part_size" | base64 -w0
            printf "');\n"
        } >"$file.$part.js" || return
    done
}

# The Windows cross build: MinGW-w64 and Wine from Debian, SFML 2.6.2 built statically for
# MinGW-w64 (shared/sfml-2.6.2-mingw beside the project's folder, or VAELMOOR_SFML_MINGW_DIR).
# Sourced after common.sh.
# shellcheck shell=bash

# shellcheck disable=SC2034 # for the scripts that source this file
windows_packages=(g++-mingw-w64-x86-64-posix mingw-w64-tools libz-mingw-w64-dev wine wine64
                  cmake nlohmann-json3-dev googletest zip unzip python3)
windows_sfml_dir=${VAELMOOR_SFML_MINGW_DIR:-$project_dir/../shared/sfml-2.6.2-mingw}
windows_build_dir=${VAELMOOR_WINDOWS_BUILD_DIR:-$project_dir/build-windows}
# The author tools, and with the game all the programs.
windows_tools=(vaelmoor-check vaelmoor-shot vaelmoor-preview)
# shellcheck disable=SC2034 # for the scripts that source this file
windows_programs=(vaelmoor "${windows_tools[@]}")

# Further options of the Windows configure (the game's icon).
windows_cmake_options=()

windows_sfml_present() {
    [ -f "$windows_sfml_dir/lib/cmake/SFML/SFMLConfig.cmake" ]
}

# Configures build-windows (tests too when $1 is ON) and builds the targets named after it.
windows_build() {
    local tests=$1
    shift
    # shellcheck disable=SC2154 # project_cmake_options: from common.sh, sourced first
    cmake -S "$project_dir" -B "$windows_build_dir" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$project_dir/cmake/MinGW64.cmake" \
        -DVAELMOOR_SFML_MINGW="$(cd "$windows_sfml_dir" && pwd)" \
        -DVAELMOOR_BUILD_TESTS="$tests" -DVAELMOOR_BUILD_BENCH=OFF \
        "${project_cmake_options[@]}" "${windows_cmake_options[@]}" >/dev/null &&
        cmake --build "$windows_build_dir" -j"$(nproc)" --target "$@"
}

# Wine with its own prefix in the build folder, quiet, one wineserver kept for the whole run:
# starting Wine costs seconds, a prefix made anew far more. On a display, Wine's desktop is
# started here too, in a session of its own, and kept: started by a test program instead, it
# shares that program's console, a Ctrl+C sent there ends it, and every window after waits ten
# seconds for it (where nothing reaps the dead process, as on this CI machine).
use_wine() {
    export WINEPREFIX=${VAELMOOR_WINEPREFIX:-$windows_build_dir/wineprefix}
    export WINEDEBUG=-all
    export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
    mkdir -p "$WINEPREFIX"
    # Once per server: again, it starts the prefix's services a second time beside the first,
    # and the game's window then fails at its end now and then (an X error unmapping it).
    if wineserver -p 2>/dev/null; then
        wineboot -i >/dev/null 2>&1 || true
        if [ -n "${DISPLAY:-}" ]; then
            setsid wine explorer.exe /desktop </dev/null >/dev/null 2>&1 &
        fi
    fi
}
stop_wine() {
    wineserver -k 2>/dev/null || true
}

# The Windows tests under Wine and a virtual display, in one Wine server: CTest's (the test
# programs), then the zips made as scripts/package makes them, their imports checked against
# what a player's Windows has (tests/windows/imports_zip.sh), played and checked
# (tests/windows/play_zip.sh) against LINUX_BUILD's checker and REFERENCE_GAME's menu, if it is
# there. One display for all, the server started on it: Wine's desktop lives on the display its
# first window came to, and once that display has gone every later window waits ten seconds for
# it. The screen is the play-through's, larger than the game's window.
windows_tests() { # LINUX_BUILD [REFERENCE_GAME]
    with_virtual_display --screen 1344x800 windows_tests_on_display "$@"
}
windows_tests_on_display() { # LINUX_BUILD [REFERENCE_GAME]
    local linux_build=$1 reference=${2:-} status=0 zips version
    [ -x "$reference" ] || reference=
    use_wine
    ctest --test-dir "$windows_build_dir" --output-on-failure --no-tests=error --timeout 300 ||
        status=$?
    if [ "$status" -eq 0 ]; then
        zips=$(mktemp -d)
        version=$(windows_version "$linux_build")
        windows_zips vaelmoor "$version" "$project_dir/Assets" "$zips" "$linux_build" >/dev/null &&
            bash "$project_dir/tests/windows/imports_zip.sh" "$zips"/*.zip &&
            bash "$project_dir/tests/windows/play_zip.sh" "$zips/vaelmoor-$version-windows-x64.zip" \
                "$zips/vaelmoor-$version-author-tools-windows-x64.zip" \
                "$linux_build/vaelmoor-check" $reference || status=$?
        rm -rf "$zips"
    fi
    if [ "$status" -eq 0 ]; then
        bash "$project_dir/tests/windows/metadata_zip.sh" "$linux_build" \
            "$project_dir/Assets/Fonts/Roboto-Regular.ttf" || status=$?
    fi
    stop_wine
    return "$status"
}

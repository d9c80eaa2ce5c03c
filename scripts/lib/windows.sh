# The Windows cross build: MinGW-w64 and Wine from Debian, SFML 2.6.2 built statically for
# MinGW-w64 (shared/sfml-2.6.2-mingw beside the project's folder, or VAELMOOR_SFML_MINGW_DIR).
# Sourced after common.sh.
# shellcheck shell=bash

windows_packages=(g++-mingw-w64-x86-64-posix mingw-w64-tools libz-mingw-w64-dev wine wine64
                  cmake nlohmann-json3-dev googletest zip)
windows_sfml_dir=${VAELMOOR_SFML_MINGW_DIR:-$project_dir/../shared/sfml-2.6.2-mingw}
windows_build_dir=${VAELMOOR_WINDOWS_BUILD_DIR:-$project_dir/build-windows}
# The game and the author tools.
windows_programs=(vaelmoor vaelmoor-check vaelmoor-shot vaelmoor-preview)

windows_sfml_present() {
    [ -f "$windows_sfml_dir/lib/cmake/SFML/SFMLConfig.cmake" ]
}

# Configures build-windows (tests too when $1 is ON) and builds the targets named after it.
windows_build() {
    local tests=$1
    shift
    cmake -S "$project_dir" -B "$windows_build_dir" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$project_dir/cmake/MinGW64.cmake" \
        -DVAELMOOR_SFML_MINGW="$(cd "$windows_sfml_dir" && pwd)" \
        -DVAELMOOR_BUILD_TESTS="$tests" -DVAELMOOR_BUILD_BENCH=OFF \
        "${project_cmake_options[@]}" >/dev/null &&
        cmake --build "$windows_build_dir" -j"$(nproc)" --target "$@"
}

# Wine with its own prefix in the build folder, quiet, one wineserver kept for the whole run:
# starting Wine costs seconds, a prefix made anew far more.
use_wine() {
    export WINEPREFIX=${VAELMOOR_WINEPREFIX:-$windows_build_dir/wineprefix}
    export WINEDEBUG=-all
    export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
    mkdir -p "$WINEPREFIX"
    wineserver -p
    wineboot -i >/dev/null 2>&1 || true
}
stop_wine() {
    wineserver -k 2>/dev/null || true
}

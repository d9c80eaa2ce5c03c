#!/usr/bin/env bash
# Makes the bundled game's packages from a build, as the package target does, into OUT_DIR
# (emptied first), for the other packaging tests.
# Usage: make_packages.sh BUILD_DIR OUT_DIR
set -euo pipefail
build=$1
out=$2
rm -rf "$out"
mkdir -p "$out"
if ! cpack --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1; then
    cat "$out/cpack.log" >&2
    echo "FAIL: cpack failed" >&2
    exit 1
fi
ls "$out"/*.tar.gz "$out"/*.deb

# What scripts/play starts once it has built: the bundled game, or an author's tree in the live
# preview. Sourced after common.sh.
# shellcheck shell=bash

# The game and the author tools the README's next steps use.
# shellcheck disable=SC2034 # for the scripts that source this file
play_targets=(vaelmoor vaelmoor-check vaelmoor-preview vaelmoor-shot)

# play_built BUILD_DIR [ASSETS_DIR]: on a display, replaces the shell with the game (the bundled
# Assets beside it), or with the preview of ASSETS_DIR. Without one there is no window to play
# in: it says so and plays the scripted tour under a virtual display instead (the bundled game),
# or prints the checker's findings on ASSETS_DIR and returns 1.
play_built() {
    local build_dir=$1 tree=${2:-}
    if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
        [ -n "$tree" ] && exec "$build_dir/vaelmoor-preview" "$tree"
        exec "$build_dir/vaelmoor"
    fi
    echo "vaelmoor: no display to open a window on (DISPLAY is '${DISPLAY:-}')." >&2
    if [ -n "$tree" ]; then
        echo "The checker's findings on $tree instead; run scripts/play from a desktop session, or over ssh -X, to see it played." >&2
        "$build_dir/vaelmoor-check" "$tree" >&2 || true
        return 1
    fi
    echo "Playing the scripted tour under a virtual display instead." >&2
    # shellcheck disable=SC2154 # from common.sh, which the scripts source first
    VAELMOOR_BUILD_DIR=$build_dir exec "$project_dir/scripts/tour"
}

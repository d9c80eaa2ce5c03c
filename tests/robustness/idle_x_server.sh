#!/usr/bin/env bash
# Starts the real game again and again on an X server of its own that has no other client. Such a
# server resets itself whenever its last client leaves and refuses connections meanwhile; the game
# must never be caught by that between its display check and its window (SFML aborts then). Each
# start uses a tree without a Scenes folder, so the game opens its window, fails to load and ends
# with exit code 1 and its own error line; the pause between starts lets each reset finish, so
# that every start meets a server with no client: one that closed its display check's connection
# before opening its window would then be refused about one start in six (DisplayX11.cpp).
# Usage: idle_x_server.sh GAME [STARTS]
set -euo pipefail

if [ "${1:-}" != --inside ]; then
    # A private server whatever DISPLAY says: another client would keep it from resetting. And
    # one that does reset (--reset), as Xvfb does by default: that reset is what is under test.
    # shellcheck source=scripts/lib/display.sh
    source "$(dirname "$0")/../../scripts/lib/display.sh"
    status=0
    with_virtual_display --reset "$0" --inside "$@" || status=$?
    exit "$status"
fi
shift
game=$(realpath "$1")
starts=${2:-40}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/Assets"/{Sprites,Backgrounds,Sounds,Music,Fonts,Text}
ln -s "$game" "$work/vaelmoor"
export ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null}

# Started straight from this shell, not through timeout(1): the extra process shifts the timing
# enough to hide the fault most of the time. A start that hangs is ended after a minute.
refused=0
for i in $(seq "$starts"); do
    sleep 0.3
    "$work/vaelmoor" >/dev/null 2>"$work/err.txt" &
    game_pid=$!
    deadline=$((SECONDS + 60))
    while kill -0 "$game_pid" 2>/dev/null && [ "$SECONDS" -lt "$deadline" ]; do
        sleep 0.1
    done
    kill -KILL "$game_pid" 2>/dev/null || true
    status=0
    wait "$game_pid" || status=$?
    if [ "$status" -ne 1 ] || ! grep -aq '^vaelmoor: error: .*Assets/Scenes' "$work/err.txt"; then
        refused=$((refused + 1))
        echo "start $i: exit code $status: $(tail -n 1 "$work/err.txt")" >&2
    fi
done
if [ "$refused" -ne 0 ]; then
    echo "FAIL: $refused of $starts starts did not reach the game's own error" >&2
    exit 1
fi
echo "$starts starts on an idle X server, each ended by the game's own error line"

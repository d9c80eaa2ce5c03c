#!/usr/bin/env bash
# The game finds its Assets beside the path it was started by. Started away from them (a bare name
# found on PATH, a link on PATH, a copy in a folder of its own), its one error line names the
# folder it looked for and why there.
# Usage: missing_assets.sh GAME   (needs a display)
set -euo pipefail
game=$(realpath "$1")
work=$(realpath "$(mktemp -d)")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bin" "$work/elsewhere" "$work/copy"
ln -s "$game" "$work/bin/mygame"
cp "$game" "$work/copy/vaelmoor"
export ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null}

failed=0
# expect NAME COMMAND PIECE...: COMMAND, run in $work/elsewhere, ends with exit code 1 and one
# error line holding every PIECE.
expect() {
    local name=$1 command=$2
    shift 2
    local status=0
    (cd "$work/elsewhere" && PATH="$work/bin:$PATH" timeout 60 bash -c "$command") \
        >/dev/null 2>"$work/err.txt" || status=$?
    local lines line
    lines=$(grep -ac '^vaelmoor: error: ' "$work/err.txt" || true)
    line=$(grep -a '^vaelmoor: error: ' "$work/err.txt" | head -n 1 || true)
    if [ "$status" -ne 1 ] || [ "$lines" -ne 1 ]; then
        echo "FAIL  $name: exit code $status, $lines error lines: $(tail -n 3 "$work/err.txt")" >&2
        failed=$((failed + 1))
        return
    fi
    for piece in "$@"; do
        if [[ $line != *"$piece"* ]]; then
            echo "FAIL  $name: the error line does not say '$piece': $line" >&2
            failed=$((failed + 1))
            return
        fi
    done
    echo "ok    $name: $line"
}

expect "a bare name found on PATH" "mygame" \
    "no folder $work/elsewhere/Assets:" "bare name \"mygame\"" "working folder"
expect "a link on PATH, by its path" "$work/bin/mygame" \
    "no folder $work/bin/Assets:" "\"$work/bin/mygame\", which is a link"
expect "a copy in a folder without Assets" "$work/copy/vaelmoor" \
    "no folder $work/copy/Assets:" "\"$work/copy/vaelmoor\"; put the game's Assets there"
if grep -aq 'filesystem error' "$work/err.txt"; then
    echo "FAIL  the library's message is still shown" >&2
    failed=$((failed + 1))
fi
[ "$failed" -eq 0 ]

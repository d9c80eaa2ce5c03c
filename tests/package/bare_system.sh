#!/usr/bin/env bash
# Runs COMMAND as on a machine that has only the system's own libraries: in a mount namespace of
# its own, the system's copy of every library that REFERENCE (a program) loads outside that set
# is hidden under /dev/null. COMMAND replaces this script, so it keeps its process id. Needs root
# and mount namespaces (see: unshare --mount true).
# Usage: bare_system.sh REFERENCE COMMAND...
set -euo pipefail
if [ "${1:-}" != --inside ]; then
    exec unshare --mount --propagation private "$BASH" "$0" --inside "$@"
fi
# shellcheck source=tests/package/lib.sh
source "$(dirname "$0")/lib.sh"
reference=$2
shift 2
hidden=0
while IFS= read -r line; do
    [[ $line =~ ^[[:space:]]*([^ ]+)\ =\>\ (/[^ ]+)\ \( ]] || continue
    soname=${BASH_REMATCH[1]} path=${BASH_REMATCH[2]}
    [[ $soname =~ $system_libraries ]] && continue
    mount --bind /dev/null "$(realpath "$path")"
    hidden=$((hidden + 1))
done < <(ldd "$reference")
if [ "$hidden" -eq 0 ]; then
    echo "bare_system.sh: $reference loads no library to hide" >&2
    exit 1
fi
exec "$@"

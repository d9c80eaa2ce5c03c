# Virtual X displays, for the scripts and for the tests that play the real game. Source it; it
# defines functions only, and needs Xvfb and xauth.
# shellcheck shell=bash

# with_virtual_display [OPTION...] COMMAND [ARG...]
# Runs COMMAND on an X server of its own (Xvfb): one screen, 1280 x 720 at 24 bits per pixel unless
# --screen says otherwise, no TCP, reachable only with a fresh cookie kept in a private XAUTHORITY. Returns COMMAND's exit
# status. If the server does not start, prints a line and the server's log on standard error and
# returns 1. However COMMAND ends (a failure, Ctrl-C, a TERM), the server is stopped and its
# folder removed.
#   --tmpdir DIR    make the server's folder (cookie, log) in DIR instead of $TMPDIR or /tmp
#   --failure TEXT  the line printed when the server does not start
#   --screen WxH    the screen's size in pixels, for a test of where the window goes on it
#   --reset         let the server reset when its last client leaves (Xvfb's own default), for a
#                   test of exactly that; see -noreset below
# The body is a subshell: its traps and variables stay in it, whatever the caller has set.
with_virtual_display() (
    x_parent=${TMPDIR:-/tmp}
    x_failure="error: the virtual display did not start:"
    # -noreset: by default the server resets whenever its last client leaves, and refuses
    # connections meanwhile; a program that connects just then (the game right after xdotool or
    # a previous program went away) would fail for no fault of its own.
    x_reset=(-noreset)
    x_screen=1280x720
    while [ $# -gt 0 ]; do
        case $1 in
            --tmpdir) x_parent=$2 && shift 2 ;;
            --failure) x_failure=$2 && shift 2 ;;
            --screen) x_screen=$2 && shift 2 ;;
            --reset) x_reset=() && shift ;;
            *) break ;;
        esac
    done
    # An absolute path: XAUTHORITY must hold wherever COMMAND's programs run.
    if ! x_dir=$(mktemp -d "$x_parent/vaelmoor-display.XXXXXX") || ! x_dir=$(cd "$x_dir" && pwd)
    then
        echo "$x_failure" >&2
        exit 1
    fi
    x_pid=
    trap 'if [ -n "$x_pid" ]; then
              kill "$x_pid" 2>/dev/null || true
              wait "$x_pid" 2>/dev/null || true
          fi
          rm -rf "$x_dir"' EXIT
    # The server, started in the background, ignores Ctrl-C: on that (and on TERM, HUP) end here,
    # through the EXIT trap.
    trap 'exit 129' HUP
    trap 'exit 130' INT
    trap 'exit 143' TERM

    # The server accepts every cookie of its file, whatever display the entry names.
    if ! x_cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n') || ! : >"$x_dir/auth" ||
        ! xauth -q -f "$x_dir/auth" add :0 MIT-MAGIC-COOKIE-1 "$x_cookie" ||
        ! mkfifo "$x_dir/display"; then
        echo "$x_failure" >&2
        exit 1
    fi
    # The server picks a free display number itself (-displayfd), so parallel runs never race for
    # one, and writes it once it accepts connections: the read below waits for exactly that, or
    # for the end of the pipe if the server dies first.
    Xvfb -displayfd 3 -screen 0 "${x_screen}x24" -nolisten tcp "${x_reset[@]}" -auth "$x_dir/auth" \
        3>"$x_dir/display" </dev/null >"$x_dir/xvfb.log" 2>&1 &
    x_pid=$!
    x_number=
    read -r -t 30 x_number <"$x_dir/display" || true
    if [ -z "$x_number" ]; then
        echo "$x_failure" >&2
        cat "$x_dir/xvfb.log" >&2
        exit 1
    fi
    if ! xauth -q -f "$x_dir/auth" add ":$x_number" MIT-MAGIC-COOKIE-1 "$x_cookie"; then
        echo "$x_failure" >&2
        exit 1
    fi

    # shellcheck disable=SC2030 # for COMMAND alone: this whole function is a subshell
    export DISPLAY=":$x_number" XAUTHORITY="$x_dir/auth"
    x_status=0
    # In a subshell of its own, so that a function given as COMMAND cannot replace the EXIT trap.
    ("$@") || x_status=$?
    exit "$x_status"
)

# run_under_display "$0" "$@"
# For a script that needs a display, any display, as its first command: returns at once when
# DISPLAY is set; otherwise runs the script again on a virtual display of its own and exits with
# its status.
run_under_display() {
    # shellcheck disable=SC2031 # the caller's DISPLAY, which with_virtual_display leaves alone
    [ -n "${DISPLAY:-}" ] && return 0
    local status=0
    with_virtual_display "$@" || status=$?
    exit "$status"
}

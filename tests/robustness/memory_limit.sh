#!/usr/bin/env bash
# The real game under a memory limit (ulimit -v), as a user or a container may set one. Files
# whose headers claim gigabytes (a track at 4,294,967,295 samples a second, images of 16384 x
# 16384 pixels with none in the file) are refused from their headers and cost nothing; files that
# really hold more than the limit allows (a sound of 512 MB of samples, a text of 1 GB) fail one by
# one with a message naming each. The game then plays on: a click reaches Scenes/exit, exit code 0
# and the full trace; never "vaelmoor: error: std::bad_alloc".
# Not for the sanitizer build: its shadow memory alone exceeds any such limit.
# Usage: memory_limit.sh GAME WRITE_BAD_MEDIA FONT
set -euo pipefail

# shellcheck source=tests/support/game.sh
source "$(dirname "$0")/../support/game.sh"
run_under_display "$0" "$@"

game=$(realpath "$1")
write_media=$2
font=$3
export ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null}

make_work_dir

mkdir "$work/media"
"$write_media" "$work/media" "$font"
assets=$work/Assets
mkdir -p "$assets"/{Sprites,Backgrounds,Sounds,Music,Fonts,Text,Scenes}
cp "$work/media/good.png" "$assets/Sprites/button.png"
cp "$work/media/good.png" "$assets/Backgrounds/menu.png"
cp "$work/media/good.ogg" "$assets/Music/theme.ogg"
cp "$work/media/good.wav" "$assets/Sounds/click.wav"
cp "$work/media/good.ttf" "$assets/Fonts/Roboto-Regular.ttf"
printf 'Vaelmoor' >"$assets/Text/title.md"
cat >"$assets/Scenes/main_menu.json" <<'JSON'
{"background": "Backgrounds/menu", "music": "Music/theme",
 "sprites": [{"id": "go", "path": "Sprites/button", "position": {"x": 0, "y": 0}, "scale": 1,
              "crop": {"x1": 0, "y1": 0, "x2": 1280, "y2": 720}}],
 "buttons": [{"spriteId": "go", "targetScene": "Scenes/exit"}],
 "textboxes": [{"spriteId": "go", "mdFile": "Text/title", "fontSize": 48}]}
JSON
echo '{"background": "", "music": ""}' >"$assets/Scenes/exit.json"
ln -s "$game" "$work/vaelmoor"

# Starts the game (under the memory limit $1 in KiB, if given); sets game_pid.
launch() {
    (
        [ -n "${1:-}" ] && ulimit -v "$1"
        exec "$work/vaelmoor" >"$work/out.txt" 2>"$work/err.txt"
    ) &
    game_pid=$!
}

# The limit: what the game reserves on this tree as it is, plus room for ordinary loading. The
# reservation depends on the machine (the GL driver's threads, the allocator's arenas), so it is
# measured, once the game shows its window.
launch
window=$(place_game_window "$game_pid") || fail "no window without a limit"
reserved=$(awk '/^VmPeak:/ {print $2}' "/proc/$game_pid/status")
kill -TERM "$game_pid"
wait "$game_pid" || true
game_pid=
limit=$((reserved + 384 * 1024))

# Gigabytes claimed by headers: refused before anything is allocated.
cp "$work/media/wav_rate_4294967295.wav" "$assets/Music/fast.wav"
for extension in tga bmp psd; do
    cp "$work/media/claims_16384_no_pixels.$extension" "$assets/Sprites/claims.$extension"
done
# Honest, and more than the limit leaves room for: hours of silence, and a sparse text file.
cp "$work/media/flac_268m_samples_of_silence.flac" "$assets/Sounds/huge.flac"
truncate -s 1G "$assets/Text/huge.md"

launch "$limit"
window=$(place_game_window "$game_pid") || fail "no window under a limit of $limit KiB"
deadline=$((SECONDS + 60))
while kill -0 "$game_pid" 2>/dev/null; do
    [ "$SECONDS" -lt "$deadline" ] || fail "still running 60 s after its window showed"
    xdotool mousemove 640 360 click 1 2>/dev/null || true
    sleep 0.4
done
status=0
wait "$game_pid" || status=$?
game_pid=

[ "$status" -eq 0 ] || fail "exit code $status under a limit of $limit KiB"
[ "$(tail -n 1 "$work/out.txt")" = "Application::~Application()" ] ||
    fail "the trace is not that of a full run"
grep -aq 'bad_alloc\|^vaelmoor: error' "$work/err.txt" && fail "an error line"
expect_line() { # pattern
    grep -aqE "$1" "$work/err.txt" || fail "no line of standard error matches: $1"
}
expect_line "^Failed to open sound file \".*/Assets/Sounds/huge\\.flac\" \\(not enough memory\\)$"
expect_line "^Failed to read text file \".*/Assets/Text/huge\\.md\" \\(not enough memory\\)$"
expect_line "^Failed to open sound file \".*/Assets/Music/fast\\.wav\" \\(a sample rate of 4294967295"
for extension in tga bmp psd; do
    expect_line "^Failed to load image \".*/Assets/Sprites/claims\\.$extension\"\\. Reason: its"
done
echo "under a limit of $limit KiB: refused and failed files named one by one; exit code 0"

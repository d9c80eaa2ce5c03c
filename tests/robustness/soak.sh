#!/usr/bin/env bash
# The real game driven through thousands of navigations with real X input: clicks between two
# scenes with different music, Escape into the pause scene and out again, Escape in and "RESUME"
# out. Its resident memory is sampled along the way, and must stay flat once warm: the scene
# history grows by a few bytes per navigation, nothing else may. At the end a click reaches
# Scenes/exit: exit code 0, the trace shows every navigation happened, and (in the sanitizer
# build) LeakSanitizer found nothing at exit.
# Usage: soak.sh GAME WRITE_BAD_MEDIA NAVIGATIONS [--no-memory-check] [--no-audio-device]
#   --no-memory-check: for the sanitizer build, whose quarantine of freed memory grows on purpose.
#   --no-audio-device: OpenAL finds no driver, so no device opens; the game must play on silent.
set -euo pipefail

# shellcheck source=tests/support/game.sh
source "$(dirname "$0")/../support/game.sh"
run_under_display "$0" "$@"

game=$(realpath "$1")
write_media=$2
navigations=$3
check_memory=yes
audio_device=yes
for option in "${@:4}"; do
    case $option in
        --no-memory-check) check_memory=no ;;
        --no-audio-device) audio_device=no ;;
        *) echo "unknown option $option" >&2 && exit 2 ;;
    esac
done
if [ "$audio_device" = no ]; then
    ALSOFT_CONF=$(dirname "$0")/openal-no-device.conf
    export ALSOFT_CONF ALSOFT_DRIVERS=nonexistent
fi

make_work_dir

mkdir "$work/media"
"$write_media" "$work/media" "$(dirname "$0")/../../Assets/Fonts/Roboto-Regular.ttf"
assets=$work/Assets
mkdir -p "$assets"/{Sprites,Backgrounds,Sounds,Music,Fonts,Text,Scenes}
cp "$work/media/good.png" "$assets/Sprites/button.png"
cp "$work/media/good.png" "$assets/Backgrounds/back.png"
cp "$work/media/good.ogg" "$assets/Music/one.ogg"
cp "$work/media/good.ogg" "$assets/Music/two.ogg"
cp "$work/media/good.wav" "$assets/Sounds/click.wav"
cp "$work/media/good.ttf" "$assets/Fonts/Roboto-Regular.ttf"
echo "Onward" >"$assets/Text/label.md"

# Every scene has a button over the left half (where the mouse stays) and, but for the pause
# scene, one over the right half to Scenes/exit. Buttons are cropped sprites, so their hit areas
# are exact whatever the picture.
scene() { # music left-target
    cat <<JSON
{"background": "Backgrounds/back", "music": "$1",
 "sprites": [
   {"id": "left", "path": "Sprites/button", "position": {"x": 0, "y": 0}, "scale": 1,
    "crop": {"x1": 0, "y1": 0, "x2": 640, "y2": 720}},
   {"id": "right", "path": "Sprites/button", "position": {"x": 640, "y": 0}, "scale": 1,
    "crop": {"x1": 0, "y1": 0, "x2": 640, "y2": 720}}],
 "buttons": [{"spriteId": "left", "targetScene": "$2", "soundId": "Sounds/click"},
             {"spriteId": "right", "targetScene": "Scenes/exit"}],
 "textboxes": [{"spriteId": "left", "mdFile": "Text/label"},
               {"spriteId": "right", "text": "Exit", "fontSize": 40}]}
JSON
}
scene "" Scenes/a >"$assets/Scenes/main_menu.json"
scene Music/one Scenes/b >"$assets/Scenes/a.json"
scene Music/two Scenes/a >"$assets/Scenes/b.json"
scene "" RESUME >"$assets/Scenes/escape.json"
echo '{"background": "", "music": ""}' >"$assets/Scenes/exit.json"

ln -s "$game" "$work/vaelmoor"
ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null} "$work/vaelmoor" >"$work/out.txt" 2>"$work/err.txt" &
game_pid=$!

window=$(place_game_window "$game_pid") || fail "no game window: the game ended or took over 30 s"
xdotool mousemove 300 360

rss_kib() {
    awk '/^VmRSS:/ { print $2 }' "/proc/$game_pid/status" 2>/dev/null || echo 0
}

# One round, from scene a back to scene a: click to b, click to a, Escape into the pause scene,
# Escape out, Escape in, "RESUME" out. Six navigations, five of them through Initialize.
# A few frames apart (xdotool's click waits 100 ms unless told otherwise): a click that comes
# before the scene the last one opened is drawn does nothing, and a busy pass can take a frame.
gap=0.05
click=(click --delay 1 1 sleep "$gap")
escape=(key Escape sleep "$gap")
round=("${click[@]}" "${click[@]}" "${escape[@]}" "${escape[@]}" "${escape[@]}" "${click[@]}")
per_round=6

# Slowly first, so that every scene has been shown and has its hover state before events may
# share a frame: a click on a scene never drawn yet would find no button hovered.
sleep 0.5
xdotool click 1 # main menu -> a
sleep 0.5
for step in "click 1" "click 1" "key Escape" "key Escape" "key Escape" "click 1"; do
    # shellcheck disable=SC2086
    xdotool $step
    sleep 0.3
done
done_navigations=$((1 + per_round))

rounds_per_batch=10
samples=()
warm_rss=
warm_at=
started=$SECONDS
while [ "$done_navigations" -lt "$navigations" ]; do
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended after about $done_navigations navigations"
    batch=()
    for _ in $(seq "$rounds_per_batch"); do
        batch+=("${round[@]}")
    done
    xdotool "${batch[@]}"
    done_navigations=$((done_navigations + rounds_per_batch * per_round))
    rss=$(rss_kib)
    samples+=("$done_navigations:$rss")
    # Warm: a fifth of the way in, every cache (glyphs, textures, the mixer's buffers) is filled.
    if [ -z "$warm_rss" ] && [ "$done_navigations" -ge $((navigations / 5)) ]; then
        warm_rss=$rss
        warm_at=$done_navigations
    fi
done
took=$((SECONDS - started))
sleep 0.5
final_rss=$(rss_kib)

# Out through the right half: Scenes/exit closes the window.
xdotool mousemove 900 360 sleep 0.2 click 1
for _ in $(seq 600); do
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$game_pid" 2>/dev/null && fail "still running 60 s after the click to Scenes/exit"
status=0
wait "$game_pid" || status=$?
game_pid=

[ "$status" -eq 0 ] || fail "exit code $status"
grep -aqE 'Sanitizer|runtime error:' "$work/err.txt" && fail "sanitizer report"
# Initialize runs once at the start and on five of each round's six navigations.
rounds=$(((done_navigations - 1) / per_round))
expected=$((1 + 1 + 5 * rounds))
initialized=$(grep -c '^Application::Initialize()$' "$work/out.txt" || true)
[ "$initialized" -eq "$expected" ] ||
    fail "$initialized scenes prepared, expected $expected: navigations went missing"
[ "$(tail -n 1 "$work/out.txt")" = "Application::~Application()" ] || fail "no orderly end"
if [ "$audio_device" = no ]; then
    grep -q 'Failed to open the audio device' "$work/err.txt" ||
        fail "SFML never said it found no audio device: was there one after all?"
fi

echo "$done_navigations navigations in ${took}s, all of them seen in the trace; exit code 0"
[ "$audio_device" = no ] && echo "no audio device could be opened; the game played on silent"
echo "resident memory (KiB) after n navigations: ${samples[*]}"
if [ "$check_memory" = yes ]; then
    # The history: one id per navigation but Escape out of the pause scene, 32 bytes each in its
    # vector, doubling. Everything else must stay as it was when warm; 1 MiB for the allocator's
    # and the drivers' own ups and downs.
    growth=$((final_rss - warm_rss))
    allowed=$((1024 + (done_navigations - warm_at) * 64 / 1024))
    echo "growth after warm-up ($warm_at navigations): $growth KiB, allowed $allowed KiB"
    [ "$growth" -le "$allowed" ] || fail "memory grew by $growth KiB after warm-up, over $allowed"
fi

#!/usr/bin/env bash
# The bad-input table, played against the real executable: per case, an asset tree of its own
# in a temporary folder with one thing broken, the game linked beside it, one start. A case
# either starts (the window appears; a click on the full-window button reaches Scenes/exit, by
# way of the pause scene where the start leads to an empty scene; exit code 0 and the full
# trace) or stops (exit code 1 and exactly one "vaelmoor: error: " line that
# names the file at fault). Never a signal, a sanitizer report, or a hang (each start has a time
# limit). The checker beside the game (vaelmoor-check, where the build has it) then checks the same
# tree: it ends within the limit with exit code 0 or 1, never a signal or a report, and with 1
# (an error) wherever the game stopped. Cases that need a file the game cannot read run the game
# and the checker as the unprivileged user "nobody" when run by root, since root reads anything.
# Usage: bad_inputs.sh GAME WRITE_BAD_MEDIA FONT [NAME_FILTER]
#   NAME_FILTER: an extended regular expression; only matching cases run.
set -euo pipefail

# shellcheck source=tests/support/game.sh
source "$(dirname "$0")/../support/game.sh"
run_under_display "$0" "$@"

game=$(realpath "$1")
checker=$(dirname "$game")/vaelmoor-check
[ -x "$checker" ] || { echo "note: no $checker: the game alone plays the table" && checker=; }
write_bad_media=$2
font=$3
filter=${4:-}
# Generous for the sanitizer build and a busy machine; a hang still ends well within CTest's limit.
limit=${VAELMOOR_CASE_SECONDS:-40}

work=$(mktemp -d)
chmod 755 "$work"  # "nobody" walks through it
game_pid=
holder_pid=
cleanup() {
    [ -n "$game_pid" ] && kill -KILL "$game_pid" 2>/dev/null
    [ -n "$holder_pid" ] && kill "$holder_pid" 2>/dev/null
    chmod -R u+rwX "$work" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

media=$work/media
mkdir "$media"
"$write_bad_media" "$media" "$font"

# An X cookie that "nobody" may read, when the display wants one.
if [ -n "${XAUTHORITY:-}" ] && [ -r "$XAUTHORITY" ]; then
    xauth -f "$XAUTHORITY" nextract - "$DISPLAY" | xauth -f "$work/xauth" nmerge - 2>/dev/null
    chmod 644 "$work/xauth"
fi
as_unprivileged=()
if [ "$(id -u)" -eq 0 ]; then
    as_unprivileged=(setpriv --reuid=nobody --regid=nogroup --clear-groups --
                     env XAUTHORITY="$work/xauth" HOME=/nonexistent)
fi

# The tree every case starts from. The button is cropped to the whole window, so its hit area does
# not depend on any image: every picture, font and sound of the scene can be the broken one.
pristine=$work/pristine/Assets
mkdir -p "$pristine"/{Sprites,Backgrounds,Sounds,Music,Fonts,Text,Scenes}
cp "$media/loading.png" "$pristine/Backgrounds/loading.png"
cp "$media/good.png" "$pristine/Backgrounds/menu.png"
cp "$media/good.png" "$pristine/Sprites/picture.png"
cp "$media/good.png" "$pristine/Sprites/button.png"
cp "$media/good.ogg" "$pristine/Music/theme.ogg"
cp "$media/good.wav" "$pristine/Sounds/click.wav"
cp "$media/good.ttf" "$pristine/Fonts/Roboto-Regular.ttf"
printf 'Vaelmoor\n' >"$pristine/Text/title.md"
cat >"$pristine/Scenes/main_menu.json" <<'JSON'
{"background": "Backgrounds/menu", "music": "Music/theme",
 "sprites": [
   {"id": "picture", "path": "Sprites/picture", "position": {"x": 100, "y": 100}, "scale": 2},
   {"id": "go", "path": "Sprites/button", "position": {"x": 0, "y": 0}, "scale": 1,
    "crop": {"x1": 0, "y1": 0, "x2": 1280, "y2": 720}}],
 "buttons": [{"spriteId": "go", "targetScene": "Scenes/exit", "soundId": "Sounds/click"}],
 "textboxes": [{"spriteId": "go", "mdFile": "Text/title", "fontSize": 48},
               {"spriteId": "picture", "text": "Start", "fontId": "Fonts/Roboto-Regular"}]}
JSON
echo '{"background": "", "music": ""}' >"$pristine/Scenes/exit.json"
echo '{"background": "Backgrounds/menu", "music": ""}' >"$pristine/Scenes/escape.json"

# ---- the table: name | expectation | how the tree ($A) is broken [| what stderr says
#      [| what it must not say [| seconds it may take]]] ----
# start         the game starts and exits 0 after the click
# start-pause   the same, reached through the pause scene: each round presses Escape, then clicks
# error:TEXT    exit 1, one error line, containing TEXT (a path or a scene id)
# unprivileged  prefix for a case that runs the game as "nobody"
# The optional fourth column is an extended regular expression that a line of standard error
# must match: the message naming the file and why it failed; the fifth one that none may match
# (a file that works says nothing); the sixth the seconds the case may take at most, start and
# click included, for files that must be refused quickly.
names=() expects=() setups=() says=() quiets=() withins=()
add() {
    names+=("$1")
    expects+=("$2")
    setups+=("$3")
    says+=("${4:-}")
    quiets+=("${5:-}")
    withins+=("${6:-}")
}
kinds=(Sprites Backgrounds Sounds Music Fonts Text Scenes)
for kind in "${kinds[@]}"; do
    add "missing $kind folder" "error:Assets/$kind" "rm -r \"\$A/$kind\""
done
add "no Assets folder at all" "error:/Assets: the game reads the folder Assets beside the path" 'rm -r "$A"'
add "Scenes is a file" "error:Assets/Scenes" 'rm -r "$A/Scenes"; echo x >"$A/Scenes"'
add "Music is a dangling link" "error:Assets/Music" 'rm -r "$A/Music"; ln -s nowhere "$A/Music"'
add "Sprites folder unreadable" "unprivileged error:Assets/Sprites" 'chmod 000 "$A/Sprites"'
add "sub-folder of Text unreadable" "unprivileged error:Text/private" \
    'mkdir "$A/Text/private"; chmod 000 "$A/Text/private"'
add "scene file unreadable" "unprivileged start" \
    'cp "$A/Scenes/exit.json" "$A/Scenes/other.json"; chmod 000 "$A/Scenes/other.json"'
add "image, font, sound, music, text unreadable" "unprivileged start" '
    chmod 000 "$A/Sprites/picture.png" "$A/Backgrounds/menu.png" "$A/Fonts/Roboto-Regular.ttf" \
        "$A/Sounds/click.wav" "$A/Music/theme.ogg" "$A/Text/title.md"'

scene=\$A/Scenes/main_menu.json
add "scene: invalid JSON" "error:Scenes/main_menu.json" "echo '{\"background\": ' >$scene"
add "scene: empty file" "error:Scenes/other.json" ': >"$A/Scenes/other.json"'
add "scene: missing background" \
    'error:Scenes/other.json: /background: missing required key "background"' \
    "echo '{\"music\": \"\"}' >\"\$A/Scenes/other.json\""
add "scene: button without targetScene" \
    'error:Scenes/main_menu.json: /buttons/0/targetScene: missing required key "targetScene"' \
    "sed -i 's|\"targetScene\": \"Scenes/exit\", ||' $scene"
add "scene: music is a number" "error:Scenes/other.json" \
    "echo '{\"background\": \"\", \"music\": 3}' >\"\$A/Scenes/other.json\""
add "scene: top level is an array" "error:Scenes/other.json" \
    "echo '[{\"background\": \"\", \"music\": \"\"}]' >\"\$A/Scenes/other.json\""
add "scene: sprite is not an object" "error:Scenes/other.json" \
    "echo '{\"background\": \"\", \"music\": \"\", \"sprites\": [1]}' >\"\$A/Scenes/other.json\""
add "scene: sprite without scale" "error:Scenes/main_menu.json" "sed -i 's/, \"scale\": 2//' $scene"
add "scene: scale 1e39" "error:Scenes/main_menu.json" "sed -i 's/\"scale\": 2/\"scale\": 1e39/' $scene"
add "scene: number overflow 1e400" "error:Scenes/main_menu.json" \
    "sed -i 's/\"x\": 100/\"x\": 1e400/' $scene"
add "scene: fontSize 100000" "error:Scenes/main_menu.json" \
    "sed -i 's/\"fontSize\": 48/\"fontSize\": 100000/' $scene"
add "scene: crop 2^64-1" "error:Scenes/main_menu.json" \
    "sed -i 's/\"x1\": 0/\"x1\": 18446744073709551615/' $scene"
add "scene: invalid UTF-8" "error:Scenes/main_menu.json" "sed -i 's/Start/St\\xC3art/' $scene"
add "scene: NUL bytes" "error:Scenes/other.json" "printf '{\\0}' >\"\$A/Scenes/other.json\""
add "scene: 1,000,000 nested arrays" "error:Scenes/other.json" \
    "{ head -c 1000000 /dev/zero | tr '\\0' '['; head -c 1000000 /dev/zero | tr '\\0' ']'; } \
        >\"\$A/Scenes/other.json\""
add "scene: arrays nested 100,000 deep, no background" \
    'error:Scenes/other.json: /background: missing required key "background"' \
    "{ printf '{\"x\": '; head -c 100000 /dev/zero | tr '\\0' '['
       head -c 100000 /dev/zero | tr '\\0' ']'; echo '}'; } >\"\$A/Scenes/other.json\""
add "scene: 5 MB of blanks, then garbage" "error:Scenes/other.json" \
    "{ head -c 5000000 /dev/zero | tr '\\0' ' '; echo x; } >\"\$A/Scenes/other.json\""
add "scene: byte order mark" "start" "sed -i '1s/^/\\xEF\\xBB\\xBF/' $scene"
add "scene: text box without its sprite" "error:Scenes/main_menu: Sprite with id nowhere" \
    "sed -i 's/\"spriteId\": \"picture\"/\"spriteId\": \"nowhere\"/' $scene"
add "scene: a folder named like a scene" "start" 'mkdir "$A/Scenes/folder.json"'

# Names that lead nowhere: each lookup adds an empty asset or scene, and the game plays on. For
# the empty scenes, the pause scene gets a button to Scenes/exit over the whole window.
pause_with_exit='cat >"$A/Scenes/escape.json" <<JSON
{"background": "", "music": "",
 "sprites": [{"id": "quit", "path": "Sprites/button", "position": {"x": 0, "y": 0}, "scale": 1,
              "crop": {"x1": 0, "y1": 0, "x2": 1280, "y2": 720}}],
 "buttons": [{"spriteId": "quit", "targetScene": "Scenes/exit"}]}
JSON'
add "no Scenes/main_menu" start-pause "rm \"\$A/Scenes/main_menu.json\"; $pause_with_exit"
add "button to a scene that does not exist" start-pause \
    "sed -i 's|\"targetScene\": \"Scenes/exit\"|\"targetScene\": \"Scenes/nowhere\"|' $scene
     $pause_with_exit"
add "start scene's music names no track" start "sed -i 's|Music/theme|Music/nothing|' $scene"
add "texture, font and sound ids name nothing" start \
    "sed -i 's|Sprites/picture|Sprites/nothing|; s|Fonts/Roboto-Regular|Fonts/nothing|
            s|Sounds/click|Sounds/nothing|; s|Backgrounds/menu|Backgrounds/nothing|' $scene"
add "no loading image" start 'rm "$A/Backgrounds/loading.png"'

# Media that SFML cannot load: the entry stays empty and the game plays on without it.
add_media() { # name file-in-media target-in-tree
    add "$1" start "cp \"\$M/$2\" \"\$A/$3\""
}
for png in png_truncated png_header_only png_corrupt png_claims_100000x100000 \
    png_claims_zero_width; do
    add_media "background: $png" "$png.png" Backgrounds/menu.png
done
add_media "sprite: png_corrupt" png_corrupt.png Sprites/picture.png
add_media "sprite: png_claims_100000x100000" png_claims_100000x100000.png Sprites/picture.png
add_media "loading image: png_truncated" png_truncated.png Backgrounds/loading.png
add_media "loading image: png_corrupt" png_corrupt.png Backgrounds/loading.png
for ttf in ttf_truncated ttf_header_only ttf_corrupt_tables ttf_corrupt_glyphs; do
    add_media "font in use: $ttf" "$ttf.ttf" Fonts/Roboto-Regular.ttf
done
for ogg in ogg_truncated ogg_headers_only ogg_corrupt ogg_corrupt_headers; do
    add_media "music playing: $ogg" "$ogg.ogg" Music/theme.ogg
done
for wav in wav_truncated wav_header_only wav_corrupt wav_zero_channels wav_65535_channels \
    wav_zero_rate wav_zero_bits wav_12_bits wav_data_size_4gb; do
    add_media "sound: $wav" "$wav.wav" Sounds/click.wav
done
for wav in wav_truncated wav_zero_channels wav_65535_channels wav_zero_rate wav_data_size_4gb; do
    add "music playing: $wav" start \
        "rm \"\$A/Music/theme.ogg\"; cp \"\$M/$wav.wav\" \"\$A/Music/theme.wav\""
done
# Headers that claim what cannot work: refused at once, before decoding or opening, named.
for wav in wav_rate_4294967295 wav_3_channels; do
    why='a sample rate of 4294967295 samples a second'
    [ "$wav" = wav_3_channels ] && why='3 channels: OpenAL plays 1, 2, 4, 6, 7 or 8 channels'
    add "sound: $wav" start "cp \"\$M/$wav.wav\" \"\$A/Sounds/click.wav\"" \
        "^Failed to open sound file \".*/Assets/Sounds/click\.wav\" \($why"
    add "music playing: $wav" start \
        "rm \"\$A/Music/theme.ogg\"; cp \"\$M/$wav.wav\" \"\$A/Music/theme.wav\"" \
        "^Failed to open sound file \".*/Assets/Music/theme\.wav\" \($why"
done
for format in tga:TGA bmp:BMP psd:PSD jpg:JPEG gif:GIF ppm:PNM hdr:HDR; do
    extension=${format%%:*}
    add "sprite: a ${format#*:} header of 16384 x 16384 pixels, none in the file" start \
        "rm \"\$A/Sprites/picture.png\"
         cp \"\$M/claims_16384_no_pixels.$extension\" \"\$A/Sprites/picture.$extension\"" \
        "^Failed to load image \".*/Assets/Sprites/picture\.$extension\"\. Reason: its ${format#*:} header claims 16384 x 16384 pixels, which take at least [0-9]+ bytes; the file has [0-9]+\$"
done
add "background: PNG wider than the largest texture" start \
    'cp "$M/png_40000x4.png" "$A/Backgrounds/menu.png"' \
    '^Failed to load image ".*/Assets/Backgrounds/menu\.png"\. Reason: 40000 x 4 pixels, larger than the largest texture'
# Small files whose decoding would cost far more than they hold: refused from what the header
# allows, named, within seconds (the 1,400 MiB PNG never ended, the GIF took 35 s and 2.2 GB, the
# JPEG 18 s; the loading image was decoded without any check, 37 s and 2.2 GB; the PNG after a
# CgBI chunk, whose header went unread, 4.3 GB and 9 s).
quickly=20
add "sprite: a PNG of 1 x 1 inflating to 1,400 MiB" start \
    'cp "$M/png_inflates_to_1400_mib.png" "$A/Sprites/picture.png"' \
    '^Failed to load image ".*/Assets/Sprites/picture\.png"\. Reason: its PNG header claims 1 x 1 pixels, whose image data takes 5 bytes; the file.s inflates to more than [0-9]+$' \
    '' "$quickly"
add "sprite: a grey PNG of 16384 x 65536 after Apple's CgBI chunk" start \
    'cp "$M/png_cgbi_16384x65536.png" "$A/Sprites/picture.png"' \
    '^Failed to load image ".*/Assets/Sprites/picture\.png"\. Reason: 16384 x 65536 pixels, larger than the largest texture' \
    '' "$quickly"
add "sprite: a GIF filling a screen of 16384 x 16384 for one pixel" start \
    'rm "$A/Sprites/picture.png"; cp "$M/gif_screen_16384_image_1x1.gif" "$A/Sprites/picture.gif"' \
    '^Failed to load image ".*/Assets/Sprites/picture\.gif"\. Reason: its GIF header claims 16384 x 16384 pixels, which take at least [0-9]+ bytes; the file has 35$' \
    '' "$quickly"
add "background: a progressive JPEG of 20,000 scans" start \
    'rm "$A/Backgrounds/menu.png"; cp "$M/jpeg_20000_scans.jpg" "$A/Backgrounds/menu.jpg"' \
    '^Failed to load image ".*/Assets/Backgrounds/menu\.jpg"\. Reason: its progressive JPEG header claims 4096 x 4096 pixels in 20001 scans of one component' \
    '' "$quickly"
add "loading image: a BMP header of 16384 x 16384 pixels, none in the file" start \
    'cp "$M/claims_16384_no_pixels.bmp" "$A/Backgrounds/loading.png"' \
    '^Failed to load image ".*/Assets/Backgrounds/loading\.png"\. Reason: its BMP header claims 16384 x 16384 pixels' \
    '' "$quickly"
# Merely unusual: SFML shows or plays them, and so does the game, without a word.
add "background: a BMP without its last row's padding byte" start \
    'rm "$A/Backgrounds/menu.png"; cp "$M/bmp_without_last_padding.bmp" "$A/Backgrounds/menu.bmp"' \
    '' 'menu\.bmp'
add "sound: a WAV of 800 kHz" start 'cp "$M/wav_800_khz.wav" "$A/Sounds/click.wav"' '' \
    'click\.wav|OpenAL'
add "music playing: a WAV of 1 MHz" start \
    'rm "$A/Music/theme.ogg"; cp "$M/wav_1_mhz.wav" "$A/Music/theme.wav"' '' 'theme\.wav|OpenAL'
# A sub-folder of the images or fonts folder: SFML's own line, as SFML prints it.
# Windows' device names are plain files elsewhere: the game plays them, the checker only warns.
add "files of Windows' device names: Scenes/NUL.json, Sprites/aux.png, Sounds/COM1.wav" start \
    'cp "$A/Scenes/exit.json" "$A/Scenes/NUL.json"; cp "$M/good.png" "$A/Sprites/aux.png"
     cp "$M/good.wav" "$A/Sounds/COM1.wav"'
add "a folder in Sprites" start 'mkdir "$A/Sprites/ui"' \
    '^Failed to load image ".*/Assets/Sprites/ui"\. Reason: Image not of any known type, or corrupt$'
add "a folder in Fonts" start 'mkdir "$A/Fonts/more"' \
    '^Failed to load font ".*/Assets/Fonts/more" \(failed to create the font face\)$'
add_media "music playing: a PNG" good.png Music/theme.ogg
add_media "text in use: a TTF" good.ttf Text/title.md
add "empty file of every kind" start '
    for f in Backgrounds/menu.png Sprites/picture.png Fonts/Roboto-Regular.ttf Sounds/click.wav \
        Music/theme.ogg Text/title.md; do : >"$A/$f"; done'
add "text: 50 MB" start 'head -c 50000000 /dev/zero | tr "\0" "a" >"$A/Text/big.md"'

# Entries that are not regular files.
add "a FIFO in every kind folder" start \
    'for k in '"${kinds[*]}"'; do mkfifo "$A/$k/pipe.x"; done'
add "loading image is a FIFO" start \
    'rm "$A/Backgrounds/loading.png"; mkfifo "$A/Backgrounds/loading.png"'
add "/dev/zero in every kind folder but Text" start \
    'for k in Sprites Backgrounds Sounds Music Fonts Scenes; do ln -s /dev/zero "$A/$k/zero.x"; done'
add "/dev/null in every kind folder" start \
    'for k in '"${kinds[*]}"'; do ln -s /dev/null "$A/$k/null.x"; done'
add "dangling link in every kind folder" start \
    'for k in '"${kinds[*]}"'; do ln -s nowhere "$A/$k/dangling.x"; done'
add "a folder in every kind folder" start \
    'for k in '"${kinds[*]}"'; do mkdir -p "$A/$k/folder.x/inner"; done'
add "link to a parent folder" start 'ln -s .. "$A/Sprites/up"'
# A link is named by its own path; one that leads round a loop fails to open at once, as a
# dangling one does, and loads as a bad file.
add "symbolic link loop" start \
    'ln -s loop_b "$A/Sprites/loop_a"; ln -s loop_a "$A/Sprites/loop_b"' \
    '^Failed to load image ".*/Assets/Sprites/loop_a"'
add "symbolic link loop in every kind folder" start \
    'for k in '"${kinds[*]}"'; do ln -s loop_b.x "$A/$k/loop_a.x"; ln -s loop_a.x "$A/$k/loop_b.x"; done'
add "the default font, a link to a font outside the tree" start \
    'mv "$A/Fonts/Roboto-Regular.ttf" "$A/../Roboto.ttf"
     ln -s ../../Roboto.ttf "$A/Fonts/Roboto-Regular.ttf"'

# ---- running the table ----
# An X server resets itself when its last client leaves, and refuses connections meanwhile: a game
# started just as the previous one ended could be refused (its own clean error, but not the case
# under test). A client that stays connected for the whole table keeps the server from resetting.
xprop -root -spy >/dev/null 2>&1 &
holder_pid=$!
failures=()
fail_case() { # name reason
    failures+=("$1: $2")
    echo "FAIL  $1: $2" >&2
    sed 's/^/        /' "$case_dir/err.txt" | tail -n 15 >&2
}

# Starts the game of case_dir (as nobody when asked); sets game_pid.
launch() {
    local runner=()
    [ "$1" = yes ] && runner=("${as_unprivileged[@]}")
    ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null} \
        "${runner[@]}" "$case_dir/vaelmoor" >"$case_dir/out.txt" 2>"$case_dir/err.txt" &
    game_pid=$!
}

# Milliseconds since the epoch.
now_ms() {
    local t=${EPOCHREALTIME/./}
    echo $((t / 1000))
}

# Waits up to the limit for the game to end, clicking the button whenever its window shows.
# Clicks come every 0.4 s: events that arrive while the game still loads are handled before the
# first hover update, so an early click finds no button under the mouse. Sets status to the exit
# status, or "hang".
play() { # how: click|pause-click|none
    local deadline=$((SECONDS + limit)) window='' next_click=0
    while kill -0 "$game_pid" 2>/dev/null; do
        if [ "$SECONDS" -ge "$deadline" ]; then
            kill -KILL "$game_pid" 2>/dev/null
            wait "$game_pid" 2>/dev/null || true
            status=hang
            return
        fi
        if [ "$1" != none ]; then
            if [ -z "$window" ]; then
                window=$(find_game_window "$game_pid")
                # Keys go to the focused window; there is no window manager to focus it.
                [ -n "$window" ] && [ "$1" = pause-click ] &&
                    { xdotool windowfocus "$window" 2>/dev/null || true; }
            fi
            if [ -n "$window" ] && [ "$(now_ms)" -ge "$next_click" ]; then
                if [ "$1" = pause-click ]; then
                    xdotool key Escape 2>/dev/null || true
                fi
                xdotool mousemove 640 360 click --delay 1 1 2>/dev/null || true
                next_click=$(($(now_ms) + 400))
            fi
        fi
        sleep 0.05
    done
    status=0
    wait "$game_pid" || status=$?
}

# Checks case_dir's tree with the checker as the game was run (as nobody when asked): prints
# nothing when the checker held, else why not. The game stopped if $2 is yes.
check_case() { # unprivileged stopped
    local runner=() status=0
    [ "$1" = yes ] && runner=("${as_unprivileged[@]}")
    "${runner[@]}" timeout -s KILL "$limit" "$checker" "$case_dir/Assets" >"$case_dir/check.txt" \
        2>&1 || status=$?
    if [ "$status" -eq 137 ]; then
        echo "the checker was still running after ${limit}s: a hang"
    elif [ "$status" -gt 128 ]; then
        echo "the checker ended by signal $((status - 128))"
    elif grep -aqE 'Sanitizer|runtime error:' "$case_dir/check.txt"; then
        echo "a sanitizer report from the checker"
    elif [ ! -d "$case_dir/Assets" ]; then
        # No tree to check is a usage error of the checker's.
        [ "$status" -eq 2 ] || echo "no tree to check, but the checker's exit code is $status"
    elif [ "$status" -gt 1 ]; then
        echo "the checker's exit code is $status"
    elif [ "$2" = yes ] && [ "$status" -ne 1 ]; then
        echo "the game stopped, but the checker found no error: $(tail -n 1 "$case_dir/check.txt")"
    fi
}

run_case() { # index
    local name=${names[$1]} expect=${expects[$1]} setup=${setups[$1]} err_says=${says[$1]}
    local quiet=${quiets[$1]} within=${withins[$1]}
    local unprivileged=no
    if [[ $expect == unprivileged* ]]; then
        unprivileged=yes
        expect=${expect#unprivileged }
    fi
    case_dir=$work/case
    chmod -R u+rwX "$case_dir" 2>/dev/null || true
    rm -rf "$case_dir"
    mkdir "$case_dir"
    cp -a "$pristine" "$case_dir/Assets"
    ln -s "$game" "$case_dir/vaelmoor"
    A=$case_dir/Assets M=$media bash -c "set -e; $setup" ||
        { fail_case "$name" "the case's own set-up failed"; return; }
    chmod -R a+rX "$case_dir/vaelmoor" 2>/dev/null || true

    local started=$SECONDS
    launch "$unprivileged"
    case $expect in
        start) play click ;;
        start-pause) play pause-click ;;
        *) play none ;;
    esac
    game_pid=
    local took=$((SECONDS - started))
    local errors
    errors=$(grep -ac '^vaelmoor: error: ' "$case_dir/err.txt" || true)
    local checked=
    if [ -n "$checker" ] && [[ $status != hang ]]; then
        checked=$(check_case "$unprivileged" "$([ "$status" = 1 ] && echo yes || echo no)")
    fi

    if [ "$status" = hang ]; then
        fail_case "$name" "still running after ${limit}s: a hang"
    elif [ "$status" -gt 128 ]; then
        fail_case "$name" "ended by signal $((status - 128))"
    elif grep -aqE 'Sanitizer|runtime error:' "$case_dir/err.txt"; then
        fail_case "$name" "sanitizer report"
    elif [ -n "$checked" ]; then
        cp "$case_dir/check.txt" "$case_dir/err.txt"
        fail_case "$name" "$checked"
    elif [[ $expect == start* ]]; then
        if [ "$status" -ne 0 ]; then
            fail_case "$name" "exit code $status, expected 0 after the click to Scenes/exit"
        elif [ "$(tail -n 1 "$case_dir/out.txt")" != "Application::~Application()" ] ||
            ! grep -qx 'Application::Run()' "$case_dir/out.txt"; then
            fail_case "$name" "exit code 0 but the trace is not that of a full run"
        elif [ "$errors" -ne 0 ]; then
            fail_case "$name" "exit code 0 with an error line"
        elif [ -n "$err_says" ] && ! grep -aqE "$err_says" "$case_dir/err.txt"; then
            fail_case "$name" "no line of standard error matches: $err_says"
        elif [ -n "$quiet" ] && grep -aqE "$quiet" "$case_dir/err.txt"; then
            fail_case "$name" "standard error says what it must not: $quiet"
        elif [ -n "$within" ] && [ "$took" -gt "$within" ]; then
            fail_case "$name" "took ${took}s, more than ${within}s"
        else
            echo "ok    $name: started, reached Scenes/exit, exit code 0 (${took}s)"
        fi
    else
        local text=${expect#error:}
        local line
        line=$(grep -a '^vaelmoor: error: ' "$case_dir/err.txt" | head -n 1) || true
        if [ "$status" -ne 1 ]; then
            fail_case "$name" "exit code $status, expected 1"
        elif [ "$errors" -ne 1 ]; then
            fail_case "$name" "$errors error lines, expected one"
        elif [[ $line != *"$text"* ]]; then
            fail_case "$name" "the error line does not name '$text': ${line:0:300}"
        else
            echo "ok    $name: exit code 1, ${line:0:160} (${took}s)"
        fi
    fi
}

ran=0
for i in "${!names[@]}"; do
    if [ -n "$filter" ] && ! [[ ${names[$i]} =~ $filter ]]; then
        continue
    fi
    run_case "$i"
    ran=$((ran + 1))
done

echo "$ran cases, ${#failures[@]} failed"
if [ "$ran" -eq 0 ]; then
    echo "FAIL: no case matches '$filter'" >&2
    exit 1
fi
if [ ${#failures[@]} -gt 0 ]; then
    printf '  %s\n' "${failures[@]}" >&2
    exit 1
fi

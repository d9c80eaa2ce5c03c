#!/usr/bin/env bash
# The live preview end to end, with real X input and real files: a scene's background changed by
# an atomic rename shows; a broken scene file brings the error panel while the old scene stays
# drawn, and its fix shows; an edited text and a deleted sprite image show; editor files alone
# start no reload, and a backup shows as the game reads it, with its finding; an edit shows within
# a second while another file is written every 50 ms; F1 lists the findings, F5 reloads
# everything; the music plays on across every reload of the current scene, and a track played to
# its end is said to have ended; deleting the scene on show says so and keeps its last picture.
# Usage: preview.sh PREVIEW_EXECUTABLE BUNDLED_ASSETS_DIR
set -euo pipefail

# shellcheck source=tests/support/game.sh
source "$(dirname "$0")/../../support/game.sh"
run_under_display "$0" "$@"

preview=$1
bundled=$2
make_work_dir

assets=$work/Assets
mkdir -p "$assets"/{Sprites,Backgrounds,Sounds,Music,Fonts,Text,Scenes}
cp "$bundled/Fonts/Roboto-Regular.ttf" "$assets/Fonts/"
cp "$bundled/Music/moor.ogg" "$assets/Music/"
for colour in c83232 32c832 3232c8 c8c832; do
    convert -size 16x9 "xc:#$colour" "$assets/Backgrounds/$colour.png"
done
convert -size 100x100 xc:'#ffffff' "$assets/Sprites/box.png"
convert -size 400x120 xc:'#202020' "$assets/Sprites/panel.png"
printf 'Once' >"$assets/Text/intro.md"
echo '{"background": "", "music": ""}' >"$assets/Scenes/exit.json"

scene() { # background colour
    cat <<JSON
{"background": "Backgrounds/$1", "music": "Music/moor",
 "sprites": [
   {"id": "box", "path": "Sprites/box", "position": {"x": 100, "y": 500}, "scale": 1},
   {"id": "panel", "path": "Sprites/panel", "position": {"x": 700, "y": 500}, "scale": 1}],
 "textboxes": [{"spriteId": "panel", "mdFile": "Text/intro", "fontSize": 60}]}
JSON
}
scene c83232 >"$assets/Scenes/main_menu.json"

export ALSOFT_DRIVERS=null
"$preview" "$assets" >"$work/out.txt" 2>"$work/err.txt" &
game_pid=$!
started=$(date +%s.%N)
place_game_window "$game_pid" >/dev/null || fail "no preview window"

pixel() { # x y -> "#RRGGBB" of the screen
    import -window root -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null | grep -o '#[0-9A-F]\{6\}' | head -n 1
}
expect_pixel() { # step x y colour
    local seen=
    for _ in $(seq 50); do
        seen=$(pixel "$2" "$3")
        [ "$seen" = "$4" ] && return 0
        sleep 0.1
    done
    fail "$1: pixel ($2, $3) is $seen, expected $4"
}
reloads() { grep -c '^reloaded' "$work/out.txt" || true; }
wait_reload() { # step: waits for one more reload report than $count
    for _ in $(seq 50); do
        [ "$(reloads)" -gt "$count" ] && { count=$(reloads); return 0; }
        sleep 0.1
    done
    fail "$1: no reload reported"
}
region() { # md5 of the text box's area
    import -window root -crop 400x120+700+500 -depth 8 rgb:- 2>/dev/null | md5sum
}

expect_pixel "first frame" 640 200 "#C83232"
expect_pixel "the sprite" 150 550 "#FFFFFF"
count=$(reloads)

# An atomic save: written beside the file, renamed over it.
scene 32c832 >"$assets/Scenes/main_menu.json.tmp"
mv "$assets/Scenes/main_menu.json.tmp" "$assets/Scenes/main_menu.json"
wait_reload "atomic rename"
expect_pixel "background after the rename" 640 600 "#32C832"

# Broken in place: the panel comes, the last good scene stays under it.
printf '{"background": oops' >"$assets/Scenes/main_menu.json"
for _ in $(seq 50); do
    grep -q 'Scenes/main_menu.json:1:16: error: not valid JSON' "$work/err.txt" && break
    sleep 0.1
done
grep -q 'Scenes/main_menu.json:1:16: error: not valid JSON' "$work/err.txt" ||
    fail "no finding for the broken file"
expect_pixel "the old scene under the panel" 640 600 "#32C832"
[ "$(pixel 640 60)" != "#32C832" ] || fail "no panel over the picture"

# Fixed: the panel goes, the change shows.
scene 3232c8 >"$assets/Scenes/main_menu.json"
expect_pixel "background after the fix" 640 600 "#3232C8"
expect_pixel "the panel gone" 640 60 "#3232C8"
count=$(reloads)

before=$(region)
printf 'Once upon a moor' >"$assets/Text/intro.md"
wait_reload "edited text"
for _ in $(seq 30); do
    [ "$(region)" != "$before" ] && break
    sleep 0.1
done
[ "$(region)" != "$before" ] || fail "the text box did not change with its text file"

rm "$assets/Sprites/box.png"
wait_reload "deleted image"
expect_pixel "the sprite's place after its image is gone" 150 550 "#3232C8"

# Editor files come and go without a reload.
echo swap >"$assets/Scenes/.main_menu.json.swp"
echo backup >"$assets/Scenes/main_menu.json~"
rm "$assets/Scenes/.main_menu.json.swp" "$assets/Scenes/main_menu.json~"
sleep 0.5
[ "$(reloads)" -eq "$count" ] || fail "an editor file made a reload"

# A backup beside the scene is read by the game as a second file of it: shown so, with the
# finding, once a save brings a reload; gone again with the next save after it is deleted.
cat >"$assets/Scenes/main_menu.json~" <<'JSON'
{"background": "Backgrounds/3232c8", "music": "Music/moor",
 "sprites": [{"id": "mark", "path": "Sprites/panel", "position": {"x": 1150, "y": 380}, "scale": 1}]}
JSON
resave() { # the scene saved again as it is, by an atomic rename
    cp "$assets/Scenes/main_menu.json" "$assets/Scenes/main_menu.json.tmp"
    mv "$assets/Scenes/main_menu.json.tmp" "$assets/Scenes/main_menu.json"
}
resave
expect_pixel "the backup's sprite, as the game draws it" 1200 420 "#202020"
grep -q 'Scenes/main_menu.json~\?:1:1: error: .*\[duplicate-id\]' "$work/err.txt" ||
    fail "no duplicate-id error for the backup"
rm "$assets/Scenes/main_menu.json~"
resave
expect_pixel "the backup gone" 1200 420 "#3232C8"
count=$(reloads)

# A file written every 50 ms keeps the tree from ever being quiet; an edit still shows at once.
(while :; do date +%N >"$assets/busy.log"; sleep 0.05; done) &
writer=$!
sleep 0.5
edited=$(date +%s.%N)
scene c8c832 >"$assets/Scenes/main_menu.json"
expect_pixel "an edit beside a busy writer" 640 600 "#C8C832"
shown=$(awk -v edited="$edited" -v now="$(date +%s.%N)" 'BEGIN { printf "%.2f", now - edited }')
scene 3232c8 >"$assets/Scenes/main_menu.json"
expect_pixel "a second edit beside it" 640 600 "#3232C8"
kill "$writer"
wait "$writer" 2>/dev/null || true
awk -v shown="$shown" 'BEGIN { exit !(shown < 1.5) }' ||
    fail "an edit beside a writer every 50 ms took $shown s to show"
count=$(reloads)

# F1 lists every finding (the tree has warnings: no pause scene, no way out); F5 reloads all.
window=$(find_game_window "$game_pid")
xdotool windowfocus "$window" 2>/dev/null || true
xdotool key F1
for _ in $(seq 30); do
    [ "$(pixel 640 60)" != "#3232C8" ] && break
    sleep 0.1
done
[ "$(pixel 640 60)" != "#3232C8" ] || fail "F1 showed no list"
xdotool key F1
expect_pixel "F1 again hides the list" 640 60 "#3232C8"
# The track must have played past 2 s by the last reload, however fast the steps above ran.
sleep "$(awk -v started="$started" -v now="$(date +%s.%N)" \
    'BEGIN { left = started + 2.5 - now; print (left > 0 ? left : 0) }')"
xdotool key F5
wait_reload "F5"
tail -n 1 "$work/out.txt" | awk '/^reloaded/ && $2 >= 9 { found = 1 } END { exit !found }' ||
    fail "F5 did not reload every file"

# The music went on across every reload: its offset never went back.
offsets=$(grep -o 'music Music/moor at [0-9.]*' "$work/out.txt" | awk '{print $4}')
[ "$(echo "$offsets" | wc -l)" -ge 5 ] || fail "too few music reports: $offsets"
echo "$offsets" | awk 'NR > 1 && $1 + 0.05 < previous { exit 1 } { previous = $1 }' ||
    fail "the music went back: $(echo "$offsets" | tr '\n' ' ')"
last=$(echo "$offsets" | tail -n 1)
awk -v last="$last" 'BEGIN { exit !(last > 2) }' || fail "the music did not play on: $last s"

# A track played to its end: the next reload says it ended, not that it stands at 0 s.
le32() { # n -> 4 bytes, little-endian
    local byte
    for shift in 0 8 16 24; do
        printf -v byte '%02x' $((($1 >> shift) & 255))
        printf "\\x$byte"
    done
}
samples=4000 # half a second of silence, 8-bit mono at 8000 Hz
{
    printf 'RIFF'; le32 $((36 + samples)); printf 'WAVEfmt '; le32 16
    printf '\x01\x00\x01\x00'; le32 8000; le32 8000; printf '\x01\x00\x08\x00data'; le32 $samples
    head -c "$samples" /dev/zero | tr '\0' '\200'
} >"$assets/Music/chime.wav"
wait_reload "new track"
sed 's|Music/moor|Music/chime|' "$assets/Scenes/main_menu.json" >"$assets/Scenes/main_menu.json.tmp"
mv "$assets/Scenes/main_menu.json.tmp" "$assets/Scenes/main_menu.json"
wait_reload "scene with the short track"
sleep 1.5
printf 'Once more' >"$assets/Text/intro.md"
wait_reload "after the track's end"
tail -n 1 "$work/out.txt" | grep -q '; music Music/chime ended$' ||
    fail "the ended track is not said to have ended: $(tail -n 1 "$work/out.txt")"

# The scene on show deleted: said on the panel and on standard output; its picture stays.
bottom() { import -window root -crop 1280x150+0+570 -depth 8 rgb:- 2>/dev/null | md5sum; }
before=$(bottom)
rm "$assets/Scenes/main_menu.json"
wait_reload "deleted scene"
grep -q '^the scene on show, Scenes/main_menu, was deleted$' "$work/out.txt" ||
    fail "the deleted scene is not said"
for _ in $(seq 30); do
    [ "$(bottom)" != "$before" ] && break
    sleep 0.1
done
[ "$(bottom)" != "$before" ] || fail "no notice of the deleted scene on the panel"
expect_pixel "the deleted scene's last picture" 640 450 "#3232C8"

echo "preview: rename, broken and fixed scene, text edit, deleted image, editor files, a backup" \
    "as the game reads it, an edit shown in $shown s beside a writer every 50 ms, F1, F5;" \
    "music at $last s; a track that ended; the scene on show deleted"

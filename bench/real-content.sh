#!/usr/bin/env bash
# Builds a real-content tree: game art, music, sounds and fonts as Debian's game data packages ship
# them, laid out as a game's Assets folder, with 200 scenes over them (bench/RealContent.hpp). The
# tree stays out of the repository; this script rebuilds it from the installed packages.
#   bench/real-content.sh --out DIR [--install] [--gen PATH]
#       writes DIR/Assets; --install installs the packages first (about 190 MB to download,
#       340 MB installed); --gen names vaelmoor-bench-gen (default: in build/bench)
#   bench/real-content.sh --check
#       exits 0 when the packages are installed, else 3 with a line naming the missing ones
# The packages: ten games' data (2D art, sounds, music), two font packages.
set -euo pipefail
# shellcheck source=scripts/lib/common.sh
source "$(dirname "$0")/../scripts/lib/common.sh"

# package, then an extended regular expression: the installed files to take. A game's own data
# folder, not its documentation, icons or desktop files; narrower where a line says so, to keep
# the tree near the size of the one the start-up figures were first reported on (3,749 images,
# 89 sounds, 51 tracks, 10 fonts): frozen-bubble's 2,371 frames of its penguins and lincity-ng's
# 141 city sounds are left out. Texts are the typing tutor's word lists in ten languages.
word_lists='words/|themes/(french|deutsch|espanol|italian|brazilian-portuguese|czech|russian|greek'
word_lists+='|svenska)/words/'
packages=(
    pingus-data '^/usr/share/games/pingus/'
    frozen-bubble-data '^/usr/share/games/frozen-bubble/(gfx/[^p]|gfx/p[^i]|gfx/[^/]*$|snd/)'
    lincity-ng-data '^/usr/share/games/lincity-ng/(images|fonts|music)/'
    tuxmath-data '^/usr/share/tuxmath/'
    tuxtype-data "^/usr/share/tuxtype/(images|sounds|themes/[^/]+/(images|sounds)|$word_lists)"
    teeworlds-data '^/usr/share/games/teeworlds/'
    hex-a-hop-data '^/usr/share/games/hex-a-hop/'
    caveexpress-data '^/usr/share/games/caveexpress/'
    starfighter-data '^/usr/share/starfighter/'
    dustracing2d-data '^/usr/share/games/dustracing2d/'
    pushover-data '^/usr/share/pushover/'
    fonts-dejavu-core '^/usr/share/fonts/truetype/dejavu/DejaVu(Sans|Serif)(-Bold)?\.'
    fonts-dejavu-core '^/usr/share/fonts/truetype/dejavu/DejaVuSansMono\.'
    fonts-sil-andika '^/usr/share/fonts/truetype/andika/Andika-(Regular|Bold)\.ttf$'
)
# The word lists' languages, as the mixed pack's: the English lists sit outside the themes.
declare -A language=([french]=fr [deutsch]=de [espanol]=es [italian]=it
    [brazilian-portuguese]=pt [czech]=cs [russian]=ru [greek]=el [svenska]=sv)

names=()
for ((i = 0; i < ${#packages[@]}; i += 2)); do
    names+=("${packages[i]}")
done
missing=()
for package in "${names[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
        missing+=("$package")
done

out="" install=0 gen="$project_dir/build/bench/vaelmoor-bench-gen"
while [ $# -gt 0 ]; do
    case $1 in
        --check)
            if [ ${#missing[@]} -gt 0 ]; then
                echo "its packages are not installed (${missing[*]});" \
                    "bench/real-content.sh --install --out DIR installs them"
                exit 3
            fi
            exit 0
            ;;
        --out) out=$2; shift ;;
        --install) install=1 ;;
        --gen) gen=$2; shift ;;
        *) echo "usage: $0 --out DIR [--install] [--gen PATH] | --check" >&2; exit 2 ;;
    esac
    shift
done
[ -n "$out" ] || { echo "usage: $0 --out DIR [--install] [--gen PATH] | --check" >&2; exit 2; }
if [ ${#missing[@]} -gt 0 ]; then
    if [ $install -eq 0 ]; then
        echo "real content: not installed: ${missing[*]} (add --install)" >&2
        exit 3
    fi
    ensure_packages "${missing[@]}"
fi

mkdir -p "$out"
list=$(mktemp "${out%/}.files.XXXXXX")  # beside it: the generator empties the folder
trap 'rm -f "$list"' EXIT
for ((i = 0; i < ${#packages[@]}; i += 2)); do
    package=${packages[i]}
    dpkg -L "$package" | grep -E "${packages[i + 1]}" | LC_ALL=C sort | while read -r path; do
        [ -f "$path" ] || continue
        lang=""
        if [[ $path =~ ^/usr/share/tuxtype/themes/([^/]+)/words/ ]]; then
            lang=${language[${BASH_REMATCH[1]}]}
        elif [[ $path =~ ^/usr/share/tuxtype/words/ ]]; then
            lang=en
        fi
        printf '%s\t%s\t%s\n' "$package" "$path" "$lang"
    done
done >"$list"
"$gen" --real "$list" --out "$out"

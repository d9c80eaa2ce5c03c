# What a shipped game is called and by whom: read once, here, for every package the scripts make.
# Source it, then call read_game_metadata. The values come from the file game.json beside the
# game's Assets folder (in the folder that holds it), or from the file given, then from options
# that replace single values; docs/authoring.md ("Shipping your game") documents the file.
#
#   {
#     "title": "Moor Light",                 menu title (default: the package name)
#     "version": "1.2.0",                    a digit first, then letters, digits, ".", "+", "~"
#     "summary": "A night on the moor",      one line, at most 80 characters
#     "description": "Longer text ...",      a paragraph
#     "icon": "icon.png",                    a PNG, from this file's folder (default: the centre
#                                            of Assets/Backgrounds/loading.png)
#     "id": "org.example.MoorLight",         application id, reverse domain, 3 parts or more
#     "maintainer": "Ann Author <ann@example.org>",
#     "licence": "CC-BY-4.0",                of the game's own files (an SPDX name)
#     "homepage": "https://example.org/moor"
#   }
#
# Every key is optional. Without a maintainer, $DEBFULLNAME <$DEBEMAIL> when both are set, else
# the Vaelmoor developers'; the copyright holder is the maintainer's name when there is one.
# shellcheck shell=bash

game_metadata_keys=(title version summary description icon id maintainer licence homepage)

# The characters no value may hold, found by jq in the code points themselves, NUL included and
# whatever the locale: the C0 and C1 controls and DEL, the line and paragraph separators (a line
# break to XML and desktop readers), and the bidirectional controls, which make a text read
# otherwise than it is (and which GCC refuses in the window title's source).
# shellcheck disable=SC2016 # jq's variables
metadata_fault_jq='
def hex4: . as $n | [range(3; -1; -1) | ($n / pow(16; .) | floor) % 16]
    | map("0123456789ABCDEF"[.:.+1]) | join("");
def fault: explode | map(select(. < 32 or (. >= 127 and . < 160) or . == 8232 or . == 8233
    or . == 1564 or . == 8206 or . == 8207 or (. >= 8234 and . <= 8238)
    or (. >= 8294 and . <= 8297))) | first
    | if . == null then empty
      elif . < 160 or . == 8232 or . == 8233 then "a line break or another control character (U+\(hex4))"
      else "a bidirectional control character (U+\(hex4)), which makes the text read otherwise than it is"
      end;
'

# metadata_error MESSAGE: says what is wrong and fails (exit status 2: bad usage).
metadata_error() {
    echo "package: error: $*" >&2
    return 2
}

# read_game_metadata FILE NAME DEFAULT_VERSION [KEY=VALUE...]: sets game_title, game_version,
# game_summary, game_description, game_icon (an absolute path, or empty), game_id,
# game_maintainer (empty: the default), game_copyright, game_licence, game_homepage, from FILE
# when it exists, then from each KEY=VALUE. Returns 2, after saying why, when a value is wrong.
read_game_metadata() {
    local file=$1 name=$2 default_version=$3
    shift 3
    # Bash matches bytes here, the same in every locale; the characters are jq's (code points).
    local LC_ALL=C
    local key value
    # given: each key's value; given_by: "--KEY" for the options' (metadata_what).
    # faults: what each value holds that none may (metadata_fault_jq).
    local -A given=() given_by=() faults=()
    if [ -e "$file" ]; then
        [ -f "$file" ] || metadata_error "$file is not a file" || return
        # jq would read bytes that are not UTF-8 as U+FFFD.
        iconv -f UTF-8 -t UTF-8 "$file" >/dev/null 2>&1 || metadata_error "$file is not UTF-8 text" ||
            return
        local text
        if ! text=$(jq -e 'if type == "object" then . else error("the file must hold one JSON object") end' \
            "$file" 2>&1); then
            metadata_error "$file: ${text#jq: error (at *): }" || return
        fi
        local keys
        keys=$(jq -r 'keys_unsorted[]' "$file")
        while IFS= read -r key; do
            [ -n "$key" ] || continue
            if [[ " ${game_metadata_keys[*]} " != *" $key "* ]]; then
                metadata_error "$file: unknown key \"$key\"$(metadata_suggestion "$key"); the keys are: ${game_metadata_keys[*]}" ||
                    return
            fi
            if [ "$(jq -r --arg k "$key" '.[$k] | type' "$file")" != string ]; then
                metadata_error "$file: \"$key\" must be a string" || return
            fi
            given[$key]=$(jq -r --arg k "$key" '.[$k]' "$file")
            faults[$key]=$(jq -r --arg k "$key" "$metadata_fault_jq"' .[$k] | fault' "$file")
            if [ "$key" = icon ] && [ -n "${given[icon]}" ] && [[ ${given[icon]} != /* ]]; then
                given[icon]=$(cd "$(dirname "$file")" && pwd)/${given[icon]}
            fi
        done <<<"$keys"
    fi
    for value in "$@"; do
        metadata_take "${value%%=*}" "${value#*=}" "--${value%%=*}" || return
    done
    # The maintainer: as given, else Debian's tools' own variables, checked as the value.
    if [ -z "${given[maintainer]-}" ] && [ -n "${DEBFULLNAME:-}" ] && [ -n "${DEBEMAIL:-}" ]; then
        metadata_take maintainer "$DEBFULLNAME <$DEBEMAIL>" "DEBFULLNAME <DEBEMAIL>" || return
    fi

    game_title=${given[title]-$name}
    game_version=${given[version]-$default_version}
    game_summary=${given[summary]-}
    game_description=${given[description]-}
    game_icon=${given[icon]-}
    game_id=${given[id]-}
    game_maintainer=${given[maintainer]-}
    game_licence=${given[licence]-}
    game_homepage=${given[homepage]-}
    local where=${file##*/}
    [ -e "$file" ] || where="the options"

    # Each value becomes a line of a Debian control file, a CMake value, XML text, a desktop entry,
    # a line of roff and a Windows resource string, each escaped as its format wants: no control
    # characters, nor the few characters CMake and the desktop entry take for their own.
    local ref
    for key in "${game_metadata_keys[@]}"; do
        ref=game_$key
        if [ -n "${faults[$key]:-}" ]; then
            metadata_error "$(metadata_what "$key") holds ${faults[$key]}" || return
        fi
        if [ "$key" != maintainer ] && [[ ${!ref} == *[\;\<\>\&\\]* ]]; then
            metadata_error "$(metadata_what "$key") holds one of ; < > & \\, which the packages cannot carry" ||
                return
        fi
    done
    # The description is a line of the manual page, where a line beginning so is a command.
    if [[ $game_description == [.\']* ]]; then
        metadata_error "$(metadata_what description) begins with \".\" or \"'\"" || return
    fi
    [ -n "$game_title" ] || metadata_error "$(metadata_what title) is empty" || return
    [ "$(metadata_length "$game_title")" -le 60 ] || metadata_error "$(metadata_what title) is longer than 60 characters" || return
    if ! [[ $game_version =~ ^[0-9][A-Za-z0-9.+~]*$ ]]; then
        metadata_error "$(metadata_what version) \"$game_version\" must begin with a digit and hold only letters, digits, \".\", \"+\" and \"~\" (1.0, 2.1.3, 1.0~beta1)" ||
            return
    fi
    local length
    length=$(metadata_length "$game_summary")
    [ "$length" -le 80 ] ||
        metadata_error "$(metadata_what summary) is $length characters long; keep it to one line of 80 at most" ||
        return
    # Debian's rules for a package's synopsis, which lintian holds packages to.
    if [[ ${game_summary,,} =~ ^(a|an|the)\  ]]; then
        metadata_error "$(metadata_what summary) begins with an article; begin with what the game is (\"Short story game of a night on the moor\")" ||
            return
    fi
    [[ $game_summary != *. ]] || metadata_error "$(metadata_what summary) ends with a full stop" || return
    if [ -n "$game_icon" ]; then
        [ -f "$game_icon" ] || metadata_error "$(metadata_what icon): no file $game_icon" || return
        [ "$(head -c 8 "$game_icon" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] ||
            metadata_error "$(metadata_what icon): $game_icon is not a PNG picture" || return
    fi
    if [ -n "$game_id" ] &&
        ! [[ $game_id =~ ^[A-Za-z][A-Za-z0-9_]*(\.[A-Za-z_][A-Za-z0-9_]*){2,}$ ]]; then
        metadata_error "$(metadata_what id) \"$game_id\" must be a reverse domain name of three parts or more, each a letter or \"_\" first, then letters, digits or \"_\" (org.example.MoorLight)" ||
            return
    fi
    if [ -n "$game_maintainer" ] &&
        ! [[ $game_maintainer =~ ^[^\<\>\;@]+\ \<[^[:space:]\<\>\;@]+@[^[:space:]\<\>\;@]+\>$ ]]; then
        metadata_error "$(metadata_what maintainer) must be a name and a mail address: \"Ann Author <ann@example.org>\"" ||
            return
    fi
    # In a Debian contact (RFC 5322) these quote, escape, list, comment or group: the name would
    # read as another (lintian: malformed-contact).
    if [[ ${game_maintainer% <*} == *[\"\\,\(\)\[\]:]* ]]; then
        metadata_error "$(metadata_what maintainer) has a name holding one of \" \\ , ( ) [ ] :, which a Debian contact cannot carry as it stands" ||
            return
    fi
    if [ -n "$game_licence" ] && ! [[ $game_licence =~ ^[A-Za-z0-9.+-]+( (AND|OR|WITH) [A-Za-z0-9.+-]+)*$ ]]; then
        metadata_error "$(metadata_what licence) \"$game_licence\" must be an SPDX licence name such as CC-BY-4.0 or CC-BY-SA-4.0 OR MIT" ||
            return
    fi
    if [ -n "$game_homepage" ] && ! [[ $game_homepage =~ ^https?://[^[:space:]\<\>\"\;]+$ ]]; then
        metadata_error "$(metadata_what homepage) must be an http:// or https:// address" || return
    fi

    # shellcheck disable=SC2034 # for the caller
    game_copyright=${game_maintainer% <*}
    return 0
}

# metadata_take KEY VALUE BY: read_game_metadata (its caller) takes VALUE for KEY from BY (an
# option, or Debian's variables), which errors then name; it must be UTF-8 text, and what it holds
# that none may (metadata_fault_jq) is kept for the checks.
metadata_take() {
    printf '%s' "$2" | iconv -f UTF-8 -t UTF-8 >/dev/null 2>&1 ||
        metadata_error "$3 is not UTF-8 text" || return
    given[$1]=$2
    given_by[$1]=$3
    faults[$1]=$(jq -rn --arg v "$2" "$metadata_fault_jq"' $v | fault')
}

# metadata_length TEXT: the number of characters (code points) of TEXT, in any locale.
metadata_length() {
    jq -rn --arg v "$1" '$v | length'
}

# metadata_what KEY: the value of KEY as an error names it, by where read_game_metadata (its
# caller) took it from: the option ("--version") or the file ('game.json: "version"').
metadata_what() {
    if [ -n "${given_by[$1]:-}" ]; then
        printf '%s' "${given_by[$1]}"
    else
        printf '%s: "%s"' "$where" "$1"
    fi
}

# metadata_suggestion KEY: '; did you mean "K"?' for the known key K that KEY differs from only in
# case, a missing or extra letter, or its spelling of licence.
metadata_suggestion() {
    local wrong=${1,,} key
    [ "$wrong" = license ] && { printf '; did you mean "licence"?'; return; }
    for key in "${game_metadata_keys[@]}"; do
        if [ "$wrong" = "$key" ] || [ "${wrong%?}" = "$key" ] || [ "$wrong" = "${key%?}" ]; then
            printf '; did you mean "%s"?' "$key"
            return
        fi
    done
}

#!/usr/bin/env bash
# Every program and DLL the Windows zips ship finds each DLL it imports on a player's Windows:
# beside it in the same folder of the zip, or among the DLLs every supported Windows (10 and
# later) has. Wine is no judge of that: its prefix holds DLLs of its own (a zlib1.dll among them)
# that no Windows has. Usage: imports_zip.sh ZIP...
set -euo pipefail

# Windows' own, in lower case: its system DLLs, the C runtimes it ships (msvcrt, the Universal
# C Runtime) and the API sets (api-ms-win-*, ext-ms-win-*) it resolves itself.
windows_has=(kernel32.dll user32.dll gdi32.dll opengl32.dll winmm.dll advapi32.dll shell32.dll
             ole32.dll oleaut32.dll comctl32.dll comdlg32.dll imm32.dll version.dll shlwapi.dll
             ws2_32.dll setupapi.dll hid.dll dinput8.dll xinput1_4.dll dwmapi.dll uxtheme.dll
             bcrypt.dll crypt32.dll msvcrt.dll ucrtbase.dll)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
found=0
faults=()
for zip in "$@"; do
    folder=$work/$(basename "$zip")
    mkdir -p "$folder"
    unzip -q "$zip" -d "$folder"
    while IFS= read -r -d '' file; do
        found=$((found + 1))
        beside=$(find "$(dirname "$file")" -maxdepth 1 -type f -iname '*.dll' -printf '%f\n' |
            tr '[:upper:]' '[:lower:]')
        imports=$(x86_64-w64-mingw32-objdump -p "$file" | sed -n 's/^\s*DLL Name: //p' |
            tr '[:upper:]' '[:lower:]')
        [ -n "$imports" ] || faults+=("${file#"$folder"/}: no import read (objdump found none)")
        for dll in $imports; do
            case $dll in api-ms-win-* | ext-ms-win-*) continue ;; esac
            [[ " ${windows_has[*]} " == *" $dll "* ]] && continue
            grep -qxF "$dll" <<<"$beside" && continue
            faults+=("$(basename "$zip"): ${file#"$folder"/} imports $dll, which is neither beside it nor a DLL Windows has")
        done
    done < <(find "$folder" -type f \( -iname '*.exe' -o -iname '*.dll' \) -print0)
done
[ "$found" -gt 0 ] || { echo "FAIL: no program in $*" >&2; exit 1; }
if [ "${#faults[@]}" -gt 0 ]; then
    printf 'FAIL: %s\n' "${faults[@]}" >&2
    exit 1
fi
echo "imports: the $found programs and DLLs of the zips import only what they ship or Windows has"

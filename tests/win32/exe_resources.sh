#!/usr/bin/env bash
# pelmar.exe holds dialog 102, icon 128 (as an icon group, at 16, 24, 32, 48 and 256 px) and
# sound 131 of type "WAVE", as wrestool lists them. Usage: exe_resources.sh PELMAR_EXE.
# Exit 77 where icoutils is missing.
set -uo pipefail
exe=$1
command -v wrestool >/dev/null || { echo "SKIP: wrestool (icoutils) is not installed"; exit 77; }

listing=$(wrestool -l "$exe") || { echo "FAIL: wrestool cannot read $exe"; exit 1; }
status=0
for resource in "--type=5 --name=102 " "--type=14 --name=128 " "--type='WAVE' --name=131 "; do
    if ! grep -qF -- "$resource" <<<"$listing"; then
        echo "FAIL: no resource $resource in $exe"
        status=1
    fi
done
# Icon 128 at every size Windows draws a program's icon at. Through a file: icotool cannot
# read the 256 px PNG image from a pipe.
if command -v icotool >/dev/null; then
    icon=$(mktemp "${TMPDIR:-/tmp}/pelmar-icon.XXXXXX")
    trap 'rm -f "$icon"' EXIT
    wrestool -x --type=14 --name=128 "$exe" >"$icon" 2>/dev/null
    sizes=$(icotool -l "$icon" 2>/dev/null |
        sed -n 's/.*--width=\([0-9]*\).*/\1/p' | sort -n | tr '\n' ' ')
    if [ "$sizes" != "16 24 32 48 256 " ]; then
        echo "FAIL: icon 128 has the sizes '${sizes:-none}', expected 16 24 32 48 256"
        status=1
    fi
fi
[ "$status" -eq 0 ] && echo "ok: 102, 128 (16 to 256 px) and 131 listed"
exit "$status"

#!/usr/bin/env bash
# pelmar.exe holds dialog 102, icon 128 (as an icon group) and sound 131 of type "WAVE", as
# wrestool lists them, and imports only DLLs that every Windows has.
# Usage: exe_resources_and_imports.sh PELMAR_EXE OBJDUMP. Exit 77 where icoutils is missing.
set -uo pipefail
exe=$1
objdump=$2
command -v wrestool >/dev/null || { echo "SKIP: wrestool (icoutils) is not installed"; exit 77; }

listing=$(wrestool -l "$exe") || { echo "FAIL: wrestool cannot read $exe"; exit 1; }
status=0
for resource in "--type=5 --name=102 " "--type=14 --name=128 " "--type='WAVE' --name=131 "; do
    if ! grep -qF -- "$resource" <<<"$listing"; then
        echo "FAIL: no resource $resource in $exe"
        status=1
    fi
done

system_dlls='^(advapi32|comctl32|gdi32|kernel32|msvcrt|ole32|shell32|user32|uxtheme|winmm|api-ms-win-.*)\.dll$'
while read -r dll; do
    if ! grep -qiE "$system_dlls" <<<"$dll"; then
        echo "FAIL: $exe imports $dll, which is not part of Windows"
        status=1
    fi
done < <("$objdump" -p "$exe" | sed -n 's/^[[:space:]]*DLL Name: //p')
[ "$status" -eq 0 ] && echo "ok: 102, 128 and 131 listed; system DLLs only"
exit "$status"

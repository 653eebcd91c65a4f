#!/usr/bin/env bash
# pelmar.exe holds dialog 102, icon 128 (as an icon group) and sound 131 of type "WAVE", as
# wrestool lists them. Usage: exe_resources.sh PELMAR_EXE. Exit 77 where icoutils is missing.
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
[ "$status" -eq 0 ] && echo "ok: 102, 128 and 131 listed"
exit "$status"

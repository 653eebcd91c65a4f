#!/usr/bin/env bash
# Every option a program's --help lists is described in its manual page, so the page does
# not fall behind a new option.
# Usage: man_pages_cover_options.sh DIST_LINUX_DIR PROGRAM...
set -uo pipefail
dir=$1
shift
failures=0
for program in "$@"; do
    name=$(basename "$program")
    page="$dir/$name.1.scd"
    mapfile -t options < <("$program" --help | grep -oE -- '(^|[ ,])--[a-z][a-z-]*' | tr -d ' ,' | sort -u)
    [ "${#options[@]}" -gt 0 ] || { echo "FAIL: $name --help lists no option"; failures=$((failures + 1)); }
    for option in "${options[@]}"; do
        grep -qF -- "*$option*" "$page" || { echo "FAIL: $name.1.scd does not describe $option"; failures=$((failures + 1)); }
    done
    echo "$name: ${#options[@]} options"
done
[ "$failures" -eq 0 ]

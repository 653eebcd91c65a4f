#!/usr/bin/env bash
# pelmar.exe --view under Wine, on an X server of its own, in a Wine prefix made for this run:
# a record opens in a window titled "График — <file>" with no meter anywhere, and Escape ends
# the program with status 0; a file that is no record, or none, is said in the error box and
# ends it with status 4 once OK is pressed; --view beside --record is refused with status 2.
# Usage: record_view_windows.sh PELMAR_EXE. Exit 77 (skipped) where Wine, Xvfb or xdotool is
# missing.
set -uo pipefail
lib=$(dirname "${BASH_SOURCE[0]}")/../lib
# shellcheck source=../lib/wine_display.sh
source "$lib/wine_display.sh"

exe=$1
skip() { echo "SKIP: $*"; exit 77; }
for tool in wine wineserver Xvfb xdotool; do
    command -v "$tool" >/dev/null || skip "$tool is not installed"
done

work=$(mktemp -d "${TMPDIR:-/tmp}/pelmar-view-win.XXXXXX")
export WINEPREFIX=$work/prefix
view_pid=
x_pid=
fail() {
    echo "FAIL: $*"
    [ -f "$work/view.out" ] && sed 's/^/  wine: /' "$work/view.out" | tail -20
    exit 1
}
cleanup() {
    [ -n "$view_pid" ] && kill "$view_pid" 2>/dev/null
    end_wine_prefix
    [ -n "$x_pid" ] && kill "$x_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

start_xvfb "$work" || exit 1
new_wine_prefix "$WINEPREFIX" || exit 1
drive_c=$WINEPREFIX/drive_c
{
    printf 'time,serial,kind,mode,value,unit,threshold,alarm,background\r\n'
    for s in $(seq 10 59); do
        printf '2027-01-05T10:00:%02d+03:00,4321,4,1,0.%02d,мкЗв/ч,0.3,0,0.1\r\n' "$s" "$s"
    done
} >"$drive_c/readings.csv"
printf 'Hello, this is my shopping list\r\n' >"$drive_c/list.txt"

# Waits up to five seconds for the program to end; its exit status in $ended.
wait_end() {
    for _ in $(seq 50); do
        kill -0 "$view_pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$view_pid" 2>/dev/null && return 1
    wait "$view_pid"
    ended=$?
    view_pid=
}

wine "$exe" --view 'C:\readings.csv' >"$work/view.out" 2>&1 &
view_pid=$!
window=$(find_window '^График — readings\.csv$' 300 "$view_pid") ||
    fail "no window titled 'График — readings.csv' came up"
xdotool windowfocus --sync "$window" 2>/dev/null
xdotool key --clearmodifiers Escape
wait_end || fail "pelmar.exe --view did not end on Escape"
[ "$ended" -eq 0 ] || fail "pelmar.exe --view ended with $ended, expected 0"

for refused in 'C:\list.txt' 'C:\none.csv'; do
    wine "$exe" --view "$refused" >"$work/view.out" 2>&1 &
    view_pid=$!
    box=$(find_window '^pelmar$' 300 "$view_pid") || fail "no error box for $refused"
    press_return_until_ended "$box" "$view_pid" || fail "the box for $refused did not end it"
    wait_end || fail "pelmar.exe --view $refused did not end"
    [ "$ended" -eq 4 ] || fail "pelmar.exe --view $refused ended with $ended, expected 4"
done

wine "$exe" --view 'C:\readings.csv' --record 'C:\other.csv' >"$work/view.out" 2>&1 &
view_pid=$!
box=$(find_window '^pelmar$' 300 "$view_pid") || fail "no box refusing --view with --record"
press_return_until_ended "$box" "$view_pid" || fail "the refusal's box did not end it"
wait_end || fail "pelmar.exe did not end after the refusal"
[ "$ended" -eq 2 ] || fail "--view with --record ended with $ended, expected 2"
[ ! -e "$drive_c/other.csv" ] || fail "a record was made beside --view"
echo "ok: the record's window came up and closed with 0; refusals ended with 4 and 2"

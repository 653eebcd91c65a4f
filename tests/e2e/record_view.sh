#!/usr/bin/env bash
# End to end: a record the real panel wrote against the meter stand-in, opened again with
# `pelmar --view` on an X server of its own: a window titled "График — <file>" over it, no
# meter looked for, status 0 once Escape closes it; a file that is no record, or none, is
# refused on stderr with status 4, and --view beside --record with status 2.
# Usage: record_view.sh PELMAR METER_SIM. Exit 77 (skipped) where FUSE, Xvfb or xdotool is
# missing. Run in a private mount namespace (tests/in_private_mounts.sh).
set -uo pipefail
lib=$(dirname "${BASH_SOURCE[0]}")/../lib
# shellcheck source=../lib/meter_sim_mount.sh
source "$lib/meter_sim_mount.sh"
# shellcheck source=../lib/wine_display.sh
source "$lib/wine_display.sh"

pelmar=$1
sim=$2
skip() { echo "SKIP: $*"; exit 77; }
fail() {
    echo "FAIL: $*"
    for out in "$work"/*.out; do [ -f "$out" ] && sed "s|^|  $(basename "$out"): |" "$out"; done
    exit 1
}
for tool in Xvfb xdotool; do command -v "$tool" >/dev/null || skip "$tool is not installed"; done

meter_sim_rig pelmar-view
x_pid=
view_pid=
cleanup() {
    [ -n "$view_pid" ] && kill "$view_pid" 2>/dev/null && wait "$view_pid" 2>/dev/null
    [ -n "$x_pid" ] && kill "$x_pid" 2>/dev/null && wait "$x_pid" 2>/dev/null
    meter_sim_rig_cleanup
}
trap cleanup EXIT
record=$work/readings.csv
lines() { [ -f "$record" ] && grep -c $'\r$' "$record" || echo 0; }

mount_meter_sim "$sim" "$mnt" "$work/sim.out" --serial 4321
QT_QPA_PLATFORM=offscreen PELMAR_DRIVE_D="$mnt" "$pelmar" --record "$record" \
    >"$work/panel.out" 2>&1 &
panel_pid=$!
for _ in $(seq 150); do
    [ "$(lines)" -ge 6 ] && break
    kill -0 "$panel_pid" 2>/dev/null || fail "pelmar ended early"
    sleep 0.1
done
[ "$(lines)" -ge 6 ] || fail "fewer than 5 readings after 15 s"
kill -TERM "$panel_pid"
wait "$panel_pid" 2>/dev/null
panel_pid=
# The stand-in is gone before the view: it needs no meter.
kill "$sim_pid"
wait "$sim_pid" 2>/dev/null
sim_pid=
fusermount3 -u "$mnt" 2>/dev/null

start_xvfb "$work" || exit 1
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime XDG_CACHE_HOME=$work/cache XDG_CONFIG_HOME=$work/config
export DBUS_SESSION_BUS_ADDRESS=unix:path=$work/no-session-bus
QT_QPA_PLATFORM=xcb "$pelmar" --view "$record" >"$work/view.out" 2>&1 &
view_pid=$!
window=
for _ in $(seq 100); do
    window=$(xdotool search --name '^График — readings\.csv$' 2>/dev/null | head -n1)
    [ -n "$window" ] && break
    kill -0 "$view_pid" 2>/dev/null || fail "pelmar --view ended before its window showed"
    sleep 0.1
done
[ -n "$window" ] || fail "no window titled 'График — readings.csv'"
grep -q 'Пропущено' "$work/view.out" && fail "lines of the panel's own record were skipped"
xdotool windowfocus --sync "$window" 2>/dev/null
xdotool key Escape
for _ in $(seq 50); do
    kill -0 "$view_pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$view_pid" 2>/dev/null && fail "Escape did not close the chart"
wait "$view_pid"
status=$?
view_pid=
[ "$status" -eq 0 ] || fail "pelmar --view ended with $status"

printf 'Hello, this is my shopping list\n' >"$work/list.txt"
for refused in "$work/list.txt" "$work/none.csv"; do
    "$pelmar" --view "$refused" >"$work/refused.out" 2>&1
    status=$?
    [ "$status" -eq 4 ] || fail "--view $refused ended with $status, not 4"
    grep -q "^pelmar: " "$work/refused.out" || fail "no reason for $refused on stderr"
done
"$pelmar" --view "$record" --record "$work/other.csv" >"$work/refused.out" 2>&1
[ $? -eq 2 ] || fail "--view with --record was not refused with 2"
[ ! -e "$work/other.csv" ] || fail "a record was made beside --view"
echo "ok: $(($(lines) - 1)) readings written by the panel, opened again and closed"

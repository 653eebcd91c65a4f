#!/usr/bin/env bash
# End to end: the record kept by the real panel against the meter stand-in survives a
# SIGKILL whole: one header, then one line per tick with all nine fields and its CRLF, no
# partial line; a second start appends to the same file without a second header.
# Usage: record_survives_kill.sh PELMAR METER_SIM. Exit 77 (skipped) where FUSE is unusable.
set -uo pipefail
lib=$(dirname "${BASH_SOURCE[0]}")/../lib
# shellcheck source=../lib/meter_sim_mount.sh
source "$lib/meter_sim_mount.sh"

pelmar=$1
sim=$2
skip() { echo "SKIP: $*"; exit 77; }
fail() { echo "FAIL: $*"; [ -f "$record" ] && sed 's/^/  record: /' "$record"; exit 1; }

meter_sim_rig pelmar-record
record=$work/readings.csv

mount_meter_sim "$sim" "$mnt" "$work/sim.out" --serial 4321

lines() { [ -f "$record" ] && grep -c $'\r$' "$record" || echo 0; }

# Starts the panel recording, waits for `want` lines in all, then kills it outright.
run_until() {
    local want=$1
    QT_QPA_PLATFORM=offscreen PELMAR_DRIVE_D="$mnt" "$pelmar" --record "$record" \
        >"$work/panel.out" 2>&1 &
    panel_pid=$!
    for _ in $(seq 150); do
        [ "$(lines)" -ge "$want" ] && break
        kill -0 "$panel_pid" 2>/dev/null || fail "pelmar ended early: $(cat "$work/panel.out")"
        sleep 0.1
    done
    [ "$(lines)" -ge "$want" ] || fail "fewer than $want lines after 15 s"
    kill -9 "$panel_pid"
    wait "$panel_pid" 2>/dev/null
    panel_pid=
}

run_until 4
first=$(lines)
# The meter is still held by the killed panel's link: the stand-in is started afresh.
kill "$sim_pid"; wait "$sim_pid" 2>/dev/null; sim_pid=
fusermount3 -u "$mnt" 2>/dev/null
mount_meter_sim "$sim" "$mnt" "$work/sim.out" --serial 4321
run_until $((first + 3))

header='time,serial,kind,mode,value,unit,threshold,alarm,background'
[ "$(head -n1 "$record" | tr -d '\r')" = "$header" ] || fail "the first line is not the header"
[ "$(grep -c '^time,' "$record")" -eq 1 ] || fail "a second header was written"
[ "$(tail -c 2 "$record" | od -An -c | tr -d ' ')" = '\r\n' ] || fail "the file ends inside a line"
total=$(wc -l <"$record")
[ "$(lines)" -eq "$total" ] || fail "a line without its CRLF"
line_re='^[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}[+-][0-9]{2}:[0-9]{2},4321,[0-9]+,[0-4],[0-9.]*,[^,]+,[0-9.]+,[01],[0-9.]*'$'\r''$'
bad=$(tail -n +2 "$record" | grep -Evc "$line_re")
[ "$bad" -eq 0 ] || fail "$bad lines are not whole records"
echo "ok: $((total - 1)) readings over two runs, each killed with SIGKILL, no partial line"

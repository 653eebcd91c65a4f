#!/usr/bin/env bash
# End to end: a record of the real panel against the meter stand-in holds one second per line.
# A station (pelmar --headless) and the Qt panel (offscreen) each record 32 readings; every
# line keeps the record's form (the time to the second, as record_survives_kill.sh reads it)
# and each line's time is later than the one before: no two lines share a second.
# Usage: record_seconds_apart.sh PELMAR METER_SIM. Exit 77 (skipped) where FUSE is unusable.
set -uo pipefail
lib=$(dirname "${BASH_SOURCE[0]}")/../lib
# shellcheck source=../lib/meter_sim_mount.sh
source "$lib/meter_sim_mount.sh"

pelmar=$1
sim=$2
want=32
skip() { echo "SKIP: $*"; exit 77; }
fail() {
    echo "FAIL: $*"
    for f in "$work"/*.csv "$work"/*.err; do [ -f "$f" ] && sed "s|^|  ${f##*/}: |" "$f"; done
    exit 1
}

meter_sim_rig pelmar-seconds
# The Qt panel's own meter, so neither panel finds the other's link switched on.
mnt2=$work/meter2
mkdir "$mnt2"
sim2_pid=
qt_pid=
cleanup() {
    [ -n "$qt_pid" ] && kill -9 "$qt_pid" 2>/dev/null && wait "$qt_pid" 2>/dev/null
    if [ -n "$sim2_pid" ]; then
        kill "$sim2_pid" 2>/dev/null
        wait "$sim2_pid" 2>/dev/null
    fi
    mountpoint -q "$mnt2" && fusermount3 -u "$mnt2"
    meter_sim_rig_cleanup
}
trap cleanup EXIT

mount_meter_sim "$sim" "$mnt" "$work/sim.out" --serial 4321
sim1_pid=$sim_pid
mount_meter_sim "$sim" "$mnt2" "$work/sim2.out" --serial 4321
sim2_pid=$sim_pid
sim_pid=$sim1_pid

readings() { if [ -f "$1" ]; then grep -c $'\r$' "$1"; else echo 0; fi; }

PELMAR_DRIVE_D="$mnt" "$pelmar" --headless --record "$work/station.csv" \
    >/dev/null 2>"$work/station.err" &
panel_pid=$!
QT_QPA_PLATFORM=offscreen PELMAR_DRIVE_D="$mnt2" "$pelmar" --record "$work/panel.csv" \
    >/dev/null 2>"$work/panel.err" &
qt_pid=$!

# The header and `want` readings in each, within twice the time they take.
for _ in $(seq $((want * 20))); do
    [ "$(readings "$work/station.csv")" -gt "$want" ] &&
        [ "$(readings "$work/panel.csv")" -gt "$want" ] && break
    kill -0 "$panel_pid" 2>/dev/null || fail "the station ended early"
    kill -0 "$qt_pid" 2>/dev/null || fail "the panel ended early"
    sleep 0.1
done
kill -TERM "$panel_pid" "$qt_pid"
wait "$panel_pid" 2>/dev/null
wait "$qt_pid" 2>/dev/null
panel_pid=
qt_pid=

line_re='^[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}[+-][0-9]{2}:[0-9]{2},4321,[0-9]+,[0-4],[0-9.]*,[^,]+,[0-9.]+,[01],[0-9.]*'$'\r''$'
for which in station panel; do
    record=$work/$which.csv
    [ "$(readings "$record")" -gt "$want" ] || fail "$which: fewer than $want readings"
    bad=$(tail -n +2 "$record" | grep -Evc "$line_re")
    [ "$bad" -eq 0 ] || fail "$which: $bad lines are not whole records"
    # The time's text sorts as the time does within one zone offset: strictly rising.
    times=$(tail -n +2 "$record" | cut -d, -f1)
    count=$(printf '%s\n' "$times" | wc -l)
    [ "$(printf '%s\n' "$times" | sort -u | wc -l)" -eq "$count" ] ||
        fail "$which: two lines share a second: $(printf '%s\n' "$times" | uniq -d | head -3 | tr '\n' ' ')"
    [ "$(printf '%s\n' "$times" | sort)" = "$times" ] || fail "$which: a line's time goes back"
    echo "ok: $which, $count readings, $count distinct seconds"
done

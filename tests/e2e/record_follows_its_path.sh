#!/usr/bin/env bash
# End to end: the record of a real station (pelmar --headless) against the meter stand-in,
# its file taken away while it runs. Removed, it is made again with its header and the lines
# go on there; moved away (rotated), the same; replaced by a file that is no record, the
# record stops. Each is said once on stderr; no line goes into a file no name reaches.
# Usage: record_follows_its_path.sh PELMAR METER_SIM. Exit 77 (skipped) where FUSE is unusable.
set -uo pipefail
lib=$(dirname "${BASH_SOURCE[0]}")/../lib
# shellcheck source=../lib/meter_sim_mount.sh
source "$lib/meter_sim_mount.sh"

pelmar=$1
sim=$2
skip() { echo "SKIP: $*"; exit 77; }
fail() { echo "FAIL: $*"; [ -f "$work/panel.err" ] && sed 's/^/  stderr: /' "$work/panel.err"; exit 1; }

meter_sim_rig pelmar-record-path
record=$work/readings.csv

mount_meter_sim "$sim" "$mnt" "$work/sim.out" --serial 4321

header='time,serial,kind,mode,value,unit,threshold,alarm,background'
readings() {
    if [ -f "$1" ]; then grep -c ',4321,' "$1"; else echo 0; fi
}
# Waits up to 15 s for `file` to hold at least `want` readings.
wait_readings() {
    local file=$1 want=$2
    for _ in $(seq 150); do
        [ "$(readings "$file")" -ge "$want" ] && return 0
        kill -0 "$panel_pid" 2>/dev/null || fail "pelmar ended early"
        sleep 0.1
    done
    fail "$file: fewer than $want readings after 15 s"
}
said() { grep -c -x -F "$1" "$work/panel.err"; }
starts_with_header() { [ "$(head -n1 "$1" | tr -d '\r')" = "$header" ]; }

PELMAR_DRIVE_D="$mnt" "$pelmar" --headless --record "$record" >"$work/panel.out" 2>"$work/panel.err" &
panel_pid=$!
wait_readings "$record" 2

# Removed: made again with its header, said once.
rm "$record"
wait_readings "$record" 2
starts_with_header "$record" || fail "the file made again has no header"
[ "$(said 'pelmar: Файл записи удалён')" -eq 1 ] || fail "the removal is not said once"
[ "$(said 'Запись продолжена в файле')" -eq 1 ] || fail "the record going on is not said once"

# Rotated: the old name moved away, the record goes on in a new file; the moved one is left.
mv "$record" "$record.1"
wait_readings "$record" 2
moved=$(readings "$record.1")
starts_with_header "$record" || fail "the file after the rotation has no header"
wait_readings "$record" 3
[ "$(readings "$record.1")" -eq "$moved" ] || fail "lines went on into the moved file"
[ "$(said 'pelmar: Файл записи удалён')" -eq 2 ] || fail "the rotation is not said once"

# Replaced by a file that is no record: the record stops, said with the reason, the file kept.
printf 'shopping list\n' >"$work/list.txt"
mv "$work/list.txt" "$record"
for _ in $(seq 150); do
    [ "$(said 'pelmar: Запись в файл остановлена')" -ge 1 ] && break
    sleep 0.1
done
[ "$(said 'pelmar: Запись в файл остановлена')" -eq 1 ] || fail "the stop is not said once"
[ "$(said 'Файл записи заменён другим файлом')" -eq 1 ] || fail "the stop does not say why"
sleep 2
[ "$(cat "$record")" = "shopping list" ] || fail "the file that replaced the record was written to"
kill -0 "$panel_pid" 2>/dev/null || fail "the station ended with its record"

kill -TERM "$panel_pid"
wait "$panel_pid"
status=$?
panel_pid=
[ "$status" -eq 0 ] || fail "status $status after SIGTERM, expected 0"
echo "ok: removed and rotated, the record went on in a new file; replaced, it stopped; each said once"

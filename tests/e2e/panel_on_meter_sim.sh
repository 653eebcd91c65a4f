#!/usr/bin/env bash
# End to end: the real panel against the meter stand-in mounted in a temporary folder. Checks
# from the stand-in's command log that the panel probes, switches the link on and then polls
# about once a second, that its window title shows the stand-in's identity, and that a stop
# signal (SIGTERM unless SIGNAL names SIGINT or SIGHUP) ends it through the exit action,
# switching the meter's PC link off, with status 0.
# Usage: panel_on_meter_sim.sh PELMAR METER_SIM [SIGNAL]. Exit 77 (skipped) where FUSE is
# unusable.
set -uo pipefail
lib=$(dirname "${BASH_SOURCE[0]}")/../lib
# shellcheck source=../lib/meter_sim_mount.sh
source "$lib/meter_sim_mount.sh"
# shellcheck source=../lib/command_log.sh
source "$lib/command_log.sh"

pelmar=$1
sim=$2
signal=${3:-TERM}
skip() { echo "SKIP: $*"; exit 77; }
fail() { echo "FAIL: $*"; [ -f "$log" ] && sed 's/^/  log: /' "$log"; exit 1; }

[ -e /dev/fuse ] || skip "no /dev/fuse"
command -v fusermount3 >/dev/null || skip "fusermount3 is not installed"

work=$(mktemp -d "${TMPDIR:-/tmp}/pelmar-e2e.XXXXXX")
mnt=$work/meter
log=$work/commands.log
title=$work/title.txt
mkdir "$mnt"
sim_pid=
panel_pid=
cleanup() {
    [ -n "$panel_pid" ] && kill "$panel_pid" 2>/dev/null && wait "$panel_pid" 2>/dev/null
    if [ -n "$sim_pid" ]; then
        kill "$sim_pid" 2>/dev/null
        wait "$sim_pid" 2>/dev/null
    fi
    mountpoint -q "$mnt" && fusermount3 -u "$mnt"
    rm -rf "$work"
}
trap cleanup EXIT

# An identity unlike the stand-in's defaults, so the title cannot match by accident.
mount_meter_sim "$sim" "$mnt" "$work/sim.out" --log "$log" --kind 6 --serial 4321 \
    --made 21-03-09 --firmware 3.1a

# Letter D is bound to our stand-in, so another mount on this machine cannot be taken first.
QT_QPA_PLATFORM=offscreen PELMAR_DRIVE_D="$mnt" PELMAR_TRACE_TITLE="$title" \
    "$pelmar" >"$work/panel.out" 2>&1 &
panel_pid=$!
for _ in $(seq 100); do
    [ -s "$title" ] && break
    kill -0 "$panel_pid" 2>/dev/null || fail "pelmar ended early: $(cat "$work/panel.out")"
    sleep 0.1
done
[ -s "$title" ] || fail "pelmar wrote no title"

wait_polled "$log" "$panel_pid" || fail "fewer than five polls after l1 in 15 s"
kill -"$signal" "$panel_pid"
for _ in $(seq 50); do
    kill -0 "$panel_pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$panel_pid" 2>/dev/null && fail "pelmar did not end on SIG$signal"
wait "$panel_pid" 2>/dev/null
panel_status=$?
panel_pid=
# A stop signal takes the operator's exit, so the program ends as after "Выход".
[ "$panel_status" -eq 0 ] || fail "pelmar ended with status $panel_status after SIG$signal, expected 0"

expected="KVELTA-6 Номер 4321 Изготовлен  09/03/21 Версия ПО 3.1a"
actual=$(cat "$title")
[ "$actual" = "$expected" ] || fail "title is '$actual', expected '$expected'"

check_polled_session "$log"
echo "ok: ${#polls[@]} polls after l1, title '$actual', left with $exit_commands"

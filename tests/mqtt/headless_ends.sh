#!/usr/bin/env bash
# A station without a display: with no meter on any letter it says "Прибор не найден" on one
# line of stderr and ends with status 3; SIGINT and SIGHUP run the exit action (status 0, the
# meter's PC link switched off, "offline" said), and --record keeps its file; a meter whose disk goes away after a few
# polls ends it with "Нарушена связь с прибором", one line, status 3, after its last states
# were published and "offline" said.
# Usage: headless_ends.sh PELMAR METER_SIM. Exit 77 (skipped) where FUSE or mosquitto is
# missing.
set -uo pipefail
here=$(dirname "${BASH_SOURCE[0]}")
# shellcheck source=broker.sh
source "$here/broker.sh"
# shellcheck source=stations.sh
source "$here/stations.sh"

pelmar=$1
sim=$2
check_tools
work=$(mktemp -d "${TMPDIR:-/tmp}/pelmar-headless.XXXXXX")
trap cleanup_stations EXIT

# Every letter bound to an empty folder: no mount of this machine can stand in.
mkdir "$work/empty"
letters=()
for letter in D E F G H I J K L M N O P Q R S T U V W X Y Z; do
    letters+=("PELMAR_DRIVE_$letter=$work/empty")
done
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "${letters[@]}" \
    "$pelmar" --headless >"$work/none.out" 2>"$work/none.err"
status=$?
[ "$status" -eq 3 ] || fail "no meter: status $status, expected 3"
[ "$(cat "$work/none.err")" = "pelmar: Прибор не найден" ] ||
    fail "no meter: stderr is '$(cat "$work/none.err")'"
[ -s "$work/none.out" ] && fail "no meter: something on stdout"

start_broker "$work" "allow_anonymous true" || fail "the broker did not start"
start_subscriber "$work" "site/#"
index=1
for signal in INT HUP; do
    serial=$((4410 + index))
    start_station "$work" "$index" --serial "$serial" -- --publish "mqtt://127.0.0.1:$broker_port/site" \
        --record "$work/record$index.csv"
    wait_for_states "$work/sub.out" "$serial" 2 20 || fail "SIG$signal: no states"
    stop_station "$index" "$signal"
    [ "$station_status" -eq 0 ] || fail "SIG$signal: status $station_status, expected 0"
    check_log_commands "$index" || fail "SIG$signal: $commands_problem"
    wait_for_line "$work/sub.out" "site/$serial/availability offline" 5 || fail "SIG$signal: no offline"
    [ -s "$work/station$index.err" ] && fail "SIG$signal: stderr holds '$(cat "$work/station$index.err")'"
    # The record runs as with the window: its header, then a line per good poll.
    head -n 1 "$work/record$index.csv" | grep -q "^time,serial,kind,mode,value,unit,threshold,alarm,background" ||
        fail "SIG$signal: the record has no header"
    [ "$(grep -c ",$serial," "$work/record$index.csv")" -ge 2 ] || fail "SIG$signal: the record has no readings"
    index=$((index + 1))
done

# The disk goes away once the sixth poll is answered: the probe, the connect's, four ticks.
start_station "$work" 0 --serial 4401 --vanish-after 6 -- --publish "mqtt://127.0.0.1:$broker_port/site"
for _ in $(seq 150); do
    kill -0 "${station_pids[0]}" 2>/dev/null || break
    sleep 0.1
done
wait "${station_runners[0]}"
status=$?
station_runners[0]=
station_pids[0]=
[ "$status" -eq 3 ] || fail "lost link: status $status, expected 3"
grep -q "^pelmar: Нарушена связь с прибором$" "$work/station0.err" ||
    fail "lost link: no message line"
[ "$(grep -c "^pelmar: [^m]" "$work/station0.err")" -eq 1 ] || fail "lost link: more than one message"
wait_for_line "$work/sub.out" "site/4401/availability offline" 5 || fail "lost link: no offline"
check_sequence "$work/sub.out" 4401 || fail "lost link: $sequence_problem"
echo "ok: no meter and a lost link each one line and status 3; $sequence_last states before the loss"

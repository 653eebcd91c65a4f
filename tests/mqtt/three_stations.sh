#!/usr/bin/env bash
# End to end with real parts: a broker of the test's own, three meter-sims and three headless
# panels, each pair in a private mount namespace, and a subscriber with a session of its own.
# Every state of each serial arrives in sequence; the broker stopped for 10 s and started
# again loses none of the gap's readings (QoS 1 may repeat one: the sequence numbers show
# it); a panel stopped by SIGTERM says "offline" itself, one killed with SIGKILL has the broker
# say it through its last will, within the keep-alive.
# Usage: three_stations.sh PELMAR METER_SIM. Exit 77 (skipped) where FUSE or mosquitto is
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

work=$(mktemp -d "${TMPDIR:-/tmp}/pelmar-mqtt.XXXXXX")
trap cleanup_stations EXIT
start_broker "$work" "allow_anonymous true" || fail "the broker did not start"
start_subscriber "$work" "site/#"

serials=(1101 1102 1103)
for i in 0 1 2; do
    start_station "$work" "$i" --serial "${serials[$i]}" --kind $((i + 2)) -- \
        --publish "mqtt://127.0.0.1:$broker_port/site"
done
for i in 0 1 2; do
    wait_for_states "$work/sub.out" "${serials[$i]}" 3 20 || fail "station ${serials[$i]} published no states"
done

# The outage: every station goes on polling; its readings wait in its queue.
before=$(state_count "$work/sub.out" "${serials[0]}")
stop_broker
sleep 10
start_broker "$work" "allow_anonymous true" || fail "the broker did not start again"
outage_end=$(date +%s)
# The stations back off up to 8 s after the 10 s outage; then the queue follows.
for i in 0 1 2; do
    wait_for_states "$work/sub.out" "${serials[$i]}" $((before + 25)) 40 ||
        fail "station ${serials[$i]} did not come back after the outage"
done
back_after=$(($(date +%s) - outage_end))

for i in 0 1 2; do
    check_sequence "$work/sub.out" "${serials[$i]}" || fail "station ${serials[$i]}: $sequence_problem"
    echo "station ${serials[$i]}: states 1..$sequence_last in order, none missing, $sequence_repeats repeated"
done
for i in 0 1 2; do
    grep -q "^site/${serials[$i]}/identity {\"kind\":$((i + 2)),\"kind_name\":\"KVELTA-$((i + 2))\",\"serial\":${serials[$i]}," "$work/sub.out" ||
        fail "no identity of ${serials[$i]}"
done

# SIGTERM: the exit action, the queue flushed, "offline" said by the station itself.
stop_station 0 TERM
[ "$station_status" -eq 0 ] || fail "station ${serials[0]} ended with $station_status after SIGTERM"
wait_for_line "$work/sub.out" "site/${serials[0]}/availability offline" 5 ||
    fail "station ${serials[0]} did not say offline at its exit"
check_log_commands 0 || fail "station ${serials[0]}: $commands_problem"

# SIGKILL: nobody says goodbye; the broker publishes the last will.
killed_at=$(date +%s)
stop_station 1 KILL
wait_for_line "$work/sub.out" "site/${serials[1]}/availability offline" 23 ||
    fail "no offline of ${serials[1]} within 1.5 keep-alives after SIGKILL"
echo "offline of the killed station after $(($(date +%s) - killed_at)) s; the stations were back $back_after s after the broker"

# What was left running stops as it should, and the retained availability says so.
stop_station 2 TERM
[ "$station_status" -eq 0 ] || fail "station ${serials[2]} ended with $station_status"
retained=$(mosquitto_sub -h 127.0.0.1 -p "$broker_port" -t "site/+/availability" -v -W 2 --retained-only 2>/dev/null | sort)
expected=$(printf 'site/%s/availability offline\n' "${serials[@]}" | sort)
[ "$retained" = "$expected" ] || fail "retained availability is '$retained'"
if grep -q "password\|seq\":0" "$work"/station*.err; then fail "unexpected line on stderr"; fi
echo "ok"

#!/usr/bin/env bash
# Three stations given two brokers in one URL, mqtt://127.0.0.1:P1,127.0.0.1:P2/site, on
# either of the brokers the stations are tested with:
#   mosquitto  two brokers of their own, a subscriber on each;
#   rabbitmq   a two-node RabbitMQ cluster (its MQTT plugin), a subscriber on the second node.
# The stations connect to the first; it is stopped; each goes on to the second at once with
# the same queue, and every serial's seq arrives, in order, without a gap (QoS 1 may repeat
# one). A station killed there has its last will said by the second node. The first is
# started again (a cluster node rejoins its cluster); the others end by SIGTERM and say
# "offline" themselves.
# Usage: failover.sh PELMAR METER_SIM mosquitto|rabbitmq. Exit 77 (skipped) where FUSE or a
# broker is missing; under CI a missing RabbitMQ is a failure.
set -uo pipefail
here=$(dirname "${BASH_SOURCE[0]}")
# shellcheck source=broker.sh
source "$here/broker.sh"
# shellcheck source=stations.sh
source "$here/stations.sh"
# shellcheck source=rabbitmq.sh
source "$here/rabbitmq.sh"

pelmar=$1
sim=$2
kind=$3
check_tools
[ "$kind" = rabbitmq ] && check_rabbitmq

work=$(mktemp -d "${TMPDIR:-/tmp}/pelmar-failover.XXXXXX")
first_pid=
second_pid=
cleanup() {
    local pid
    for pid in "${station_pids[@]}"; do [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null; done
    for pid in "${station_runners[@]}"; do [ -n "$pid" ] && wait "$pid" 2>/dev/null; done
    for pid in "${subscriber_pids[@]}"; do kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null; done
    for pid in $first_pid $second_pid; do
        broker_pid=$pid
        stop_broker
    done
    rabbit_cleanup
    rm -rf "$work"
}
trap cleanup EXIT
fail_here() {
    [ "$kind" = rabbitmq ] && rabbit_logs
    fail "$@"
}

# start_first / stop_first: the broker the stations take first, again on its own port.
if [ "$kind" = mosquitto ]; then
    mkdir -p "$work/first" "$work/second"
    start_broker "$work/first" "allow_anonymous true" || fail "the first broker did not start"
    first_pid=$broker_pid first_port=$broker_port
    broker_port=
    start_broker "$work/second" "allow_anonymous true" || fail "the second broker did not start"
    second_pid=$broker_pid second_port=$broker_port
    start_subscriber "$work" "site/#" "$first_port" sub-first
    start_subscriber "$work" "site/#" "$second_port" sub-second
    stop_first() {
        broker_pid=$first_pid
        stop_broker
        first_pid=
    }
    start_first() {
        broker_port=$first_port
        start_broker "$work/first" "allow_anonymous true" && first_pid=$broker_pid
    }
    # What the stations published, in the order each broker delivered it: the first's, then
    # the second's, which may begin by repeating what was in flight when the first went.
    received() { cat "$work/sub-first.out" "$work/sub-second.out"; }
else
    rabbit_prepare "$work/cluster" || fail "epmd did not start"
    if ! rabbit_start a || ! rabbit_start b; then fail "no free ports for the nodes"; fi
    rabbit_wait a 120 || fail_here "node a did not start"
    rabbit_wait b 120 || fail_here "node b did not start"
    rabbit_join b a || fail_here "node b did not join node a"
    rabbit_wait b 60 || fail_here "node b did not start again in the cluster"
    [ "$(rabbit_running a)" = "a@localhost b@localhost" ] ||
        fail_here "the cluster runs '$(rabbit_running a)'"
    first_port=${rabbit_mqtt_port[a]} second_port=${rabbit_mqtt_port[b]}
    # On the node that stays: the cluster routes to it what the stations give the other.
    start_subscriber "$work" "site/#" "$second_port" sub-second
    stop_first() { rabbit_stop a; }
    start_first() { rabbit_start a; }
    received() { cat "$work/sub-second.out"; }
fi
received_file() {
    received >"$work/received.out"
    echo "$work/received.out"
}

serials=(1201 1202 1203)
url="mqtt://127.0.0.1:$first_port,127.0.0.1:$second_port/site"
for i in 0 1 2; do
    start_station "$work" "$i" --serial "${serials[$i]}" --kind $((i + 2)) -- --publish "$url"
done
for i in 0 1 2; do
    for _ in $(seq 200); do
        [ "$(state_count "$(received_file)" "${serials[$i]}")" -ge 3 ] && break
        sleep 0.1
    done
    [ "$(state_count "$(received_file)" "${serials[$i]}")" -ge 3 ] ||
        fail_here "station ${serials[$i]} published no states through $url"
done

declare -A before=()
for i in 0 1 2; do before[$i]=$(state_count "$(received_file)" "${serials[$i]}"); done
stopped_at=$(date +%s)
stop_first
# Each station had its session on the first; the second takes it at once, no back-off.
for i in 0 1 2; do
    for _ in $(seq 300); do
        [ "$(state_count "$(received_file)" "${serials[$i]}")" -ge $((before[$i] + 5)) ] && break
        sleep 0.1
    done
    [ "$(state_count "$(received_file)" "${serials[$i]}")" -ge $((before[$i] + 5)) ] ||
        fail_here "station ${serials[$i]} did not go on through the second broker"
done
moved_after=$(($(date +%s) - stopped_at))
for i in 0 1 2; do
    err="$work/station$i.err"
    grep -qF "lost the connection to mqtt://127.0.0.1:$first_port/site" "$err" ||
        fail_here "station ${serials[$i]} never said it lost the first broker"
    grep -qF "publishing to mqtt://127.0.0.1:$second_port/site again" "$err" ||
        fail_here "station ${serials[$i]} never said it publishes to the second broker"
    check_sequence "$(received_file)" "${serials[$i]}" ||
        fail_here "station ${serials[$i]}: $sequence_problem"
    echo "station ${serials[$i]}: states 1..$sequence_last in order across the failover, none missing, $sequence_repeats repeated"
done
echo "every station published through the second broker within $moved_after s of the first one's stop"

# The last will went with every connect: the second broker says it for a killed station.
stop_station 1 KILL
wait_for_line "$(received_file)" "site/${serials[1]}/availability offline" 23 ||
    fail_here "the second broker said no last will for ${serials[1]}"

start_first || fail_here "the first broker did not start again"
if [ "$kind" = rabbitmq ]; then
    for _ in $(seq 90); do
        [ "$(rabbit_running b)" = "a@localhost b@localhost" ] && break
        sleep 1
    done
    [ "$(rabbit_running b)" = "a@localhost b@localhost" ] ||
        fail_here "node a did not rejoin: the cluster runs '$(rabbit_running b)'"
    echo "node a rejoined the cluster"
fi

for i in 0 2; do
    stop_station "$i" TERM
    [ "$station_status" -eq 0 ] || fail_here "station ${serials[$i]} ended with $station_status"
    wait_for_line "$(received_file)" "site/${serials[$i]}/availability offline" 5 ||
        fail_here "station ${serials[$i]} did not say offline at its exit"
done
if grep -q "password\|seq\":0" "$work"/station*.err; then fail_here "unexpected line on stderr"; fi
echo "ok"

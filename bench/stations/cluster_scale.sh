#!/usr/bin/env bash
# station_scale over a two-node RabbitMQ cluster (its MQTT plugin) beside one mosquitto, in
# one run: for each N, the same stations for SECONDS on each; then N_LOSS stations on the
# cluster with the first node stopped a third of the way in, for the time until every
# station has a reading through again and the readings lost. The cluster is started once, as
# tests/mqtt/rabbitmq.sh starts it (ports, cookie and folders of its own, every process ended
# by its pid).
# Usage: cluster_scale.sh STATION_SCALE [SECONDS [N...]]   (default 20 s, N = 100 1000)
set -uo pipefail
here=$(dirname "${BASH_SOURCE[0]}")
skip() { echo "cluster_scale: $*"; exit 77; }
fail() { echo "cluster_scale: $*"; exit 1; }
# shellcheck source=../../tests/mqtt/rabbitmq.sh
source "$here/../../tests/mqtt/rabbitmq.sh"

scale=$1
seconds=${2:-20}
shift $(($# > 1 ? 2 : 1))
counts=("$@")
[ ${#counts[@]} -gt 0 ] || counts=(100 1000)
loss_count=${counts[-1]}
check_rabbitmq
# A thousand stations are a thousand connections on each node.
ulimit -n "$(ulimit -Hn)" 2>/dev/null

work=$(mktemp -d "${TMPDIR:-/tmp}/pelmar-cluster-scale.XXXXXX")
trap 'rabbit_cleanup; rm -rf "$work"' EXIT
rabbit_prepare "$work" || fail "epmd did not start"
rabbit_start a && rabbit_start b
rabbit_wait a 120 && rabbit_wait b 120 || fail "the nodes did not start"
rabbit_join b a && rabbit_wait b 60 || fail "node b did not join node a"
nodes="127.0.0.1:${rabbit_mqtt_port[a]},127.0.0.1:${rabbit_mqtt_port[b]}"
# The Erlang VMs' CPU is the brokers'.
vm_a=${rabbit_vm[a]}
vm_b=${rabbit_vm[b]}

for n in "${counts[@]}"; do
    echo "== mosquitto, $n stations"
    "$scale" "$n" "$seconds"
    echo "== RabbitMQ two-node cluster, $n stations (half on each node, subscriber on b)"
    STATION_SCALE_BROKERS=$nodes STATION_SCALE_BROKER_PIDS=$vm_a,$vm_b "$scale" "$n" "$seconds"
done
echo "== RabbitMQ two-node cluster, $loss_count stations, node a stopped at $((seconds / 3)) s"
STATION_SCALE_BROKERS=$nodes STATION_SCALE_BROKER_PIDS=$vm_a,$vm_b \
    STATION_SCALE_STOP_PID=${rabbit_pid[a]} STATION_SCALE_STOP_AT=$((seconds / 3)) \
    "$scale" "$loss_count" "$seconds"
status=$?
rabbit_stop a
exit "$status"

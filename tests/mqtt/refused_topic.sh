#!/usr/bin/env bash
# A broker whose ACL refuses the states' topic: the station speaks MQTT 5, so the broker's
# acknowledgement says so, and the station says it once, with the broker's reason, on stderr
# and on its diagnostics topic, while the topics the ACL allows still arrive and it goes on.
# Usage: refused_topic.sh PELMAR METER_SIM. Exit 77 (skipped) where FUSE or mosquitto is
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
work=$(mktemp -d "${TMPDIR:-/tmp}/pelmar-mqtt-acl.XXXXXX")
trap cleanup_stations EXIT

# Anonymous clients may write everything of a station but its states, and read it all.
cat >"$work/acl" <<'ACL'
topic write site/+/availability
topic write site/+/identity
topic write site/+/diagnostics
topic read site/#
ACL
start_broker "$work" "allow_anonymous true" "acl_file $work/acl" || fail "the broker did not start"
start_subscriber "$work" "site/#"
start_station "$work" 0 --serial 3401 -- --publish "mqtt://127.0.0.1:$broker_port/site"
denied() { grep -c "Denied PUBLISH .*site/3401/state" "$work/broker.log"; }
for _ in $(seq 300); do
    [ "$(denied)" -ge 6 ] && break
    sleep 0.1
done
[ "$(denied)" -ge 6 ] || fail "the broker denied $(denied) states, expected six by now"
wait_for_line "$work/sub.out" "site/3401/availability online" 10 || fail "no 'online'"
kill -0 "${station_pids[0]}" 2>/dev/null || fail "the station ended"
said=$(grep -c "refused to take site/3401/state" "$work/station0.err")
[ "$said" -eq 1 ] || fail "the refusal was said $said times on stderr, expected once"
grep -q "refused to take site/3401/state: Not authori[sz]ed" "$work/station0.err" ||
    fail "the line does not give the broker's reason: $(cat "$work/station0.err")"
[ "$(grep -c "^site/3401/diagnostics .*refused to take site/3401/state" "$work/sub.out")" -eq 1 ] ||
    fail "the refusal is not once on the diagnostics topic"
[ "$(state_count "$work/sub.out" 3401)" -eq 0 ] || fail "a refused state arrived"
stop_station 0 TERM
[ "$station_status" -eq 0 ] || fail "the station ended with $station_status"
echo "ok: $(denied) states refused, said once: $(grep "refused" "$work/station0.err")"

#!/usr/bin/env bash
# A broker that wants a password: with the right one from --password-file the states arrive;
# with a wrong one from PELMAR_MQTT_PASSWORD the station says once, on one line, that the
# broker refused it, never shows the password, goes on polling and tries again with back-off.
# Usage: password_station.sh PELMAR METER_SIM. Exit 77 (skipped) where FUSE or mosquitto is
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
command -v mosquitto_passwd >/dev/null || skip "mosquitto_passwd is not installed"

work=$(mktemp -d "${TMPDIR:-/tmp}/pelmar-mqtt-pw.XXXXXX")
trap cleanup_stations EXIT
mosquitto_passwd -b -c "$work/passwords" station "right-horse-staple" >/dev/null 2>&1 ||
    fail "mosquitto_passwd failed"
mosquitto_passwd -b "$work/passwords" watcher "watch-pw" >/dev/null 2>&1
chmod 600 "$work/passwords"
start_broker "$work" "allow_anonymous false" "password_file $work/passwords" ||
    fail "the broker did not start"
mosquitto_sub -h 127.0.0.1 -p "$broker_port" -u watcher -P watch-pw -i pelmar-test-subscriber \
    -c -q 1 -v -t "site/#" >"$work/sub.out" 2>"$work/sub.err" &
subscriber_pids+=($!)
sleep 0.3

printf 'right-horse-staple\n' >"$work/station.pw"
chmod 600 "$work/station.pw"
start_station "$work" 0 --serial 3301 -- --publish "mqtt://station@127.0.0.1:$broker_port/site" \
    --password-file "$work/station.pw"
PELMAR_MQTT_PASSWORD=wrong-battery start_station "$work" 1 --serial 3302 -- \
    --publish "mqtt://station@127.0.0.1:$broker_port/site"
wait_for_states "$work/sub.out" 3301 4 20 || fail "no states with the right password"
# The refused station tries again after 1 s, then 2 s: three refusals, waited for, as a loaded
# machine (or a sanitizer build) may take longer to get there.
refused_logins() { grep -c "not authorised\|bad user name or password" "$work/broker.log"; }
for _ in $(seq 200); do
    [ "$(refused_logins)" -ge 3 ] && break
    sleep 0.1
done
kill -0 "${station_pids[1]}" 2>/dev/null || fail "the refused station ended"
[ "$(state_count "$work/sub.out" 3302)" -eq 0 ] || fail "the refused station published"
refusals=$(grep -c "refused the connection" "$work/station1.err")
[ "$refusals" -eq 1 ] || fail "$refusals lines about the refusal, expected one"
tries=$(refused_logins)
[ "$tries" -ge 3 ] || fail "the broker saw $tries refused logins, expected the station to try again"
if grep -q "wrong-battery\|right-horse-staple" "$work"/station*.err "$work"/station*.out; then
    fail "a password was written out"
fi
stop_station 1 TERM
[ "$station_status" -eq 0 ] || fail "the refused station ended with $station_status"
stop_station 0 TERM
[ "$station_status" -eq 0 ] || fail "the station ended with $station_status"
echo "ok: refused once on stderr ($(cat "$work/station1.err")), $tries tries at the broker"

#!/usr/bin/env bash
# mqtts:// against a broker whose certificate comes from a CA the test makes with openssl:
# with --ca naming that CA the states arrive; a station that trusts only the system's store
# says once, on one line, that the handshake failed, goes on polling and tries again.
# Usage: tls_station.sh PELMAR METER_SIM. Exit 77 (skipped) where FUSE or mosquitto is missing.
set -uo pipefail
here=$(dirname "${BASH_SOURCE[0]}")
# shellcheck source=broker.sh
source "$here/broker.sh"
# shellcheck source=stations.sh
source "$here/stations.sh"

pelmar=$1
sim=$2
check_tools
command -v openssl >/dev/null || skip "openssl is not installed"

work=$(mktemp -d "${TMPDIR:-/tmp}/pelmar-mqtts.XXXXXX")
trap cleanup_stations EXIT

# A CA of the test's own and a certificate for this machine's loopback names.
(
    cd "$work" || exit 1
    openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=pelmar test CA" \
        -keyout ca.key -out ca.crt
    openssl req -newkey rsa:2048 -nodes -subj "/CN=localhost" -keyout server.key -out server.csr
    printf 'subjectAltName=DNS:localhost,IP:127.0.0.1\n' >san.ext
    openssl x509 -req -in server.csr -CA ca.crt -CAkey ca.key -CAcreateserial -days 2 \
        -extfile san.ext -out server.crt
) >"$work/openssl.log" 2>&1 || fail "openssl could not make the certificates: $(cat "$work/openssl.log")"

start_broker "$work" "allow_anonymous true" "cafile $work/ca.crt" "certfile $work/server.crt" \
    "keyfile $work/server.key" || fail "the broker did not start"
start_subscriber_tls() {
    mosquitto_sub -h localhost -p "$broker_port" --cafile "$work/ca.crt" -i pelmar-test-subscriber \
        -c -q 1 -v -t "site/#" >"$work/sub.out" 2>"$work/sub.err" &
    subscriber_pids+=($!)
    sleep 0.3
}
start_subscriber_tls

start_station "$work" 0 --serial 2201 -- --publish "mqtts://localhost:$broker_port/site" --ca "$work/ca.crt"
start_station "$work" 1 --serial 2202 -- --publish "mqtts://localhost:$broker_port/site"
wait_for_states "$work/sub.out" 2201 4 20 || fail "no states over TLS with --ca"
check_sequence "$work/sub.out" 2201 || fail "$sequence_problem"

# The untrusting station tries again after 1 s, then 2 s, then 4 s: the subscriber, the
# trusting station and two tries of the untrusting one are four connections. A loaded
# machine (or a sanitizer build) may take longer to get there, so it is waited for.
attempts() { grep -c "New connection from 127.0.0.1" "$work/broker.log"; }
for _ in $(seq 200); do
    [ "$(attempts)" -ge 4 ] && break
    sleep 0.1
done
kill -0 "${station_pids[1]}" 2>/dev/null || fail "the station without the CA ended"
[ "$(state_count "$work/sub.out" 2202)" -eq 0 ] || fail "a station that cannot trust the broker published"
tls_lines=$(grep -c "pelmar: mqtt: cannot reach mqtts://localhost:$broker_port/site: " "$work/station1.err")
[ "$tls_lines" -eq 1 ] || fail "$tls_lines lines about the failed handshake, expected one"
grep -q "certificate verify failed" "$work/station1.err" || fail "the line does not say why the handshake failed"
attempts=$(attempts)
[ "$attempts" -ge 4 ] || fail "only $attempts connections reached the broker: the station does not try again"

stop_station 1 TERM
[ "$station_status" -eq 0 ] || fail "the station without the CA ended with $station_status"
stop_station 0 TERM
[ "$station_status" -eq 0 ] || fail "the station with the CA ended with $station_status"
wait_for_line "$work/sub.out" "site/2201/availability offline" 5 || fail "no offline over TLS"
echo "ok: $sequence_last states over TLS; the untrusting station said so once: $(grep "cannot reach" "$work/station1.err")"

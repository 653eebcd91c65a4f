#!/usr/bin/env bash
# A station against a server on 127.0.0.1 that is not the broker it should be (fake_broker):
#   http       a web server: the station says why it failed (never "Success"), once
#   huge       a packet announcing 268,435,455 bytes: refused at its header, the station holds
#              none of it, says so once and tries again
#   v311       a broker of MQTT 3.1.1 only: the station asks in MQTT 5, is refused the
#              version, asks again at once in 3.1.1 and publishes, saying nothing
#   alternate  one try refused, the next dropped, in turn: each problem said once
# Usage: hostile_broker.sh PELMAR METER_SIM FAKE_BROKER MODE. Exit 77 (skipped) where FUSE is
# missing.
set -uo pipefail
here=$(dirname "${BASH_SOURCE[0]}")
# shellcheck source=broker.sh
source "$here/broker.sh"
# shellcheck source=stations.sh
source "$here/stations.sh"

pelmar=$1
sim=$2
fake=$3
mode=$4
[ -e /dev/fuse ] || skip "no /dev/fuse"
command -v fusermount3 >/dev/null || skip "fusermount3 is not installed"
work=$(mktemp -d "${TMPDIR:-/tmp}/pelmar-hostile.XXXXXX")
fake_pid=
stop_fake() {
    [ -n "$fake_pid" ] && kill "$fake_pid" 2>/dev/null && wait "$fake_pid" 2>/dev/null
    fake_pid=
}
trap 'stop_fake; cleanup_stations' EXIT

"$fake" "$mode" "$work/port" "$work/broker.log" &
fake_pid=$!
for _ in $(seq 50); do
    [ -s "$work/port" ] && break
    sleep 0.1
done
[ -s "$work/port" ] || fail "the fake broker did not start"
port=$(cat "$work/port")
url="mqtt://127.0.0.1:$port/site"
connections() { grep -c "^connection " "$work/broker.log"; }
# wait_for_connections COUNT SECONDS
wait_for_connections() {
    for _ in $(seq $(($2 * 10))); do
        [ "$(connections)" -ge "$1" ] && return 0
        sleep 0.1
    done
    fail "$(connections) connections, expected $1 by now"
}
# said TEXT: how many lines of the station's stderr hold TEXT.
said() { grep -cF -- "$1" "$work/station0.err"; }

start_station "$work" 0 --serial 3501 -- --publish "$url"
case $mode in
http)
    wait_for_connections 3 20
    grep -q "Success" "$work/station0.err" && fail "a failure was told as Success"
    [ "$(said "cannot reach $url: the connection was closed by the other end")" -eq 1 ] ||
        fail "the failure is not said once, with its reason"
    [ "$(wc -l <"$work/station0.err")" -eq 1 ] || fail "more than one line"
    result="$(connections) tries, one line: $(cat "$work/station0.err")"
    ;;
huge)
    wait_for_connections 2 20
    sleep 0.5
    grep -q "maximum packet size 65536" "$work/broker.log" ||
        fail "the CONNECT does not tell the broker the station's maximum packet size"
    largest=0
    while read -r sent; do
        [ "$sent" -gt "$largest" ] && largest=$sent
    done < <(sed -n 's/^sent \([0-9]*\) bytes.*/\1/p' "$work/broker.log")
    [ "$largest" -gt 0 ] || fail "the fake broker sent nothing"
    # What the kernel's buffers hold is all a refused connection ever takes.
    [ "$largest" -lt $((16 * 1024 * 1024)) ] ||
        fail "the station took $largest bytes of one oversized packet"
    grep -q "all of it" "$work/broker.log" && fail "the station read a whole oversized packet"
    [ "$(said "sent a packet of 268435460 bytes, more than the 65536 a station takes")" -eq 1 ] ||
        fail "the refused packet is not said once"
    kill -0 "${station_pids[0]}" 2>/dev/null || fail "the station ended"
    peak=$(sed -n 's/^VmHWM:[[:space:]]*\([0-9]*\) kB/\1/p' "/proc/${station_pids[0]}/status")
    result="$(connections) tries, at most $largest bytes sent into one, the station's peak ${peak} kB"
    ;;
v311)
    for _ in $(seq 200); do
        grep -q "^publish site/3501/state" "$work/broker.log" && break
        sleep 0.1
    done
    first=$(grep -m1 "^connection 1:" "$work/broker.log")
    second=$(grep -m1 "^connection 2:" "$work/broker.log")
    [[ "$first" == *"CONNECT level 5"* ]] || fail "the first try is not MQTT 5: $first"
    [[ "$second" == *"CONNECT level 4"* ]] || fail "the second try is not MQTT 3.1.1: $second"
    grep -q "^publish site/3501/availability" "$work/broker.log" || fail "no availability"
    grep -q "^publish site/3501/state" "$work/broker.log" || fail "no states in MQTT 3.1.1"
    [ -s "$work/station0.err" ] && fail "the fallback was told as a problem"
    result="MQTT 5 refused, 3.1.1 at once, $(grep -c "^publish site/3501/state" "$work/broker.log") states"
    ;;
alternate)
    wait_for_connections 4 30
    sleep 0.5
    refused=$(said "refused the connection: Not authorized")
    dropped=$(said "cannot reach $url")
    [ "$refused" -eq 1 ] || fail "the refusal was said $refused times, expected once"
    [ "$dropped" -eq 1 ] || fail "the dropped connection was said $dropped times, expected once"
    [ "$(wc -l <"$work/station0.err")" -eq 2 ] || fail "more than the two lines"
    result="$(connections) tries, two lines"
    ;;
*)
    fail "no mode $mode"
    ;;
esac
stop_station 0 TERM
[ "$station_status" -eq 0 ] || fail "the station ended with $station_status"
echo "ok: $mode: $result"

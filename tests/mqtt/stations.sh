# shellcheck shell=bash
# Sourced by the MQTT tests: stations on their own stand-ins, a subscriber, and the checks on
# what it received. The caller sets pelmar, sim and work.

skip() { echo "SKIP: $*"; exit 77; }
# What went wrong, then what the stations said and the broker's last lines.
fail() {
    echo "FAIL: $*"
    local f
    for f in "$work"/*.err "$work"/station*.out; do
        [ -f "$f" ] && sed "s|^|  $(basename "$f"): |" "$f"
    done
    tail -n 30 "$work/broker.log" 2>/dev/null | sed 's/^/  broker: /'
    exit 1
}

check_tools() {
    [ -e /dev/fuse ] || skip "no /dev/fuse"
    command -v fusermount3 >/dev/null || skip "fusermount3 is not installed"
    [ -x "$mosquitto_program" ] || skip "no mosquitto broker at $mosquitto_program"
    command -v mosquitto_sub >/dev/null || skip "mosquitto_sub is not installed"
}

station_pids=()
station_runners=()
subscriber_pids=()

# start_station DIR INDEX SIM_OPTIONS... -- PANEL_OPTIONS...: one stand-in and one headless
# panel in a private mount namespace; stderr of the panel to DIR/stationINDEX.err.
start_station() {
    local dir=$1 index=$2
    shift 2
    local point="$dir/meter$index" pidfile="$dir/station$index.pid"
    local sim_options=()
    while [ $# -gt 0 ] && [ "$1" != "--" ]; do
        sim_options+=("$1")
        shift
    done
    shift
    mkdir -p "$point"
    rm -f "$pidfile"
    "$(dirname "${BASH_SOURCE[0]}")/../in_private_mounts.sh" \
        "$(dirname "${BASH_SOURCE[0]}")/station_in_namespace.sh" "$sim" "$point" "$pidfile" \
        --log "$dir/commands$index.log" "${sim_options[@]}" -- "$pelmar" --headless "$@" \
        >"$dir/station$index.out" 2>"$dir/station$index.err" &
    station_runners[$index]=$!
    for _ in $(seq 100); do
        [ -s "$pidfile" ] && break
        if ! kill -0 "${station_runners[$index]}" 2>/dev/null; then
            wait "${station_runners[$index]}"
            [ $? -eq 77 ] && skip "FUSE is unusable here: $(cat "$dir/station$index.out")"
            fail "station $index ended before its panel started: $(cat "$dir/station$index.out" "$dir/station$index.err")"
        fi
        sleep 0.1
    done
    station_pids[$index]=$(cat "$pidfile")
}

# stop_station INDEX SIGNAL: sets station_status, the panel's exit status.
stop_station() {
    local index=$1 signal=$2
    kill -"$signal" "${station_pids[$index]}" 2>/dev/null
    wait "${station_runners[$index]}"
    station_status=$?
    station_runners[$index]=
    station_pids[$index]=
}

# start_subscriber DIR FILTER [PORT [NAME]]: to DIR/NAME.out (sub.out), at the broker on PORT
# ($broker_port).
start_subscriber() {
    local dir=$1 filter=$2 port=${3:-$broker_port} name=${4:-sub}
    # A session of its own at the broker (no clean session, QoS 1): what is published while
    # it reconnects after the outage waits for it there.
    mosquitto_sub -h 127.0.0.1 -p "$port" -i "pelmar-test-$name" -c -q 1 -v \
        -t "$filter" >"$dir/$name.out" 2>"$dir/$name.err" &
    subscriber_pids+=($!)
    sleep 0.3
}

cleanup_stations() {
    local pid
    for pid in "${station_pids[@]}"; do [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null; done
    for pid in "${station_runners[@]}"; do [ -n "$pid" ] && wait "$pid" 2>/dev/null; done
    for pid in "${subscriber_pids[@]}"; do kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null; done
    stop_broker
    rm -rf "$work"
}

state_count() {
    grep -c "^site/$2/state " "$1"
}

# wait_for_states FILE SERIAL COUNT SECONDS
wait_for_states() {
    local file=$1 serial=$2 count=$3 seconds=$4
    for _ in $(seq $((seconds * 10))); do
        [ "$(state_count "$file" "$serial")" -ge "$count" ] && return 0
        sleep 0.1
    done
    return 1
}

# wait_for_line FILE LINE SECONDS
wait_for_line() {
    for _ in $(seq $(($3 * 10))); do
        grep -qxF "$2" "$1" && return 0
        sleep 0.1
    done
    return 1
}

# check_sequence FILE SERIAL: the states' seq numbers, in the order received, never step
# back except to repeat one already seen, and cover 1..last without a hole. Sets
# sequence_last, sequence_repeats and, on failure, sequence_problem.
check_sequence() {
    local file=$1 serial=$2
    local seqs
    seqs=$(grep "^site/$serial/state " "$file" | sed -n 's/.*"seq":\([0-9]*\).*/\1/p')
    local highest=0 repeats=0 seq
    declare -A seen=()
    for seq in $seqs; do
        if [ -n "${seen[$seq]:-}" ]; then
            repeats=$((repeats + 1))
            continue
        fi
        if [ "$seq" -ne $((highest + 1)) ]; then
            sequence_problem="state $seq came after $highest (received: ${seqs//$'\n'/ })"
            return 1
        fi
        seen[$seq]=1
        highest=$seq
    done
    sequence_last=$highest
    sequence_repeats=$repeats
    [ "$highest" -gt 0 ] || { sequence_problem="no states"; return 1; }
}

# check_log_commands INDEX: the stand-in saw the exit action's closing commands.
check_log_commands() {
    local commands last
    # Lines read: SECONDS VERDICT "COMMAND" [(reason)].
    mapfile -t commands < <(sed -n 's/^[0-9.]* [a-z]* "\(.*\)".*/\1/p' "$work/commands$1.log")
    last="${commands[*]: -3}"
    if [ "$last" != "Z l0 a" ]; then
        commands_problem="the stand-in's last commands are '$last', not the exit action's 'Z l0 a'"
        return 1
    fi
}

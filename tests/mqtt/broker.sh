# shellcheck shell=bash
# Sourced by the MQTT tests: a mosquitto broker of the test's own, on 127.0.0.1 and a free
# port, with a configuration file in the test's folder and no system service.
# start_broker DIR [CONFIG_LINES...]: writes DIR/broker.conf (listener and persistence in
# DIR, then the lines given), starts the broker on a free port or on $broker_port when set,
# and sets broker_pid and broker_port. stop_broker: SIGTERM, and wait (it saves its sessions).
mosquitto_program=${MOSQUITTO:-/usr/sbin/mosquitto}

broker_port_answers() {
    (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}

start_broker() {
    local dir=$1
    shift
    local attempt port
    for attempt in $(seq 20); do
        port=${broker_port:-$((20000 + RANDOM % 40000))}
        if [ -z "${broker_port:-}" ] && broker_port_answers "$port"; then continue; fi
        {
            # Started as root, the broker would become the "mosquitto" user, which cannot
            # read the test's folder; it stays the user who runs the test.
            echo "user $(id -un)"
            echo "listener $port 127.0.0.1"
            echo "persistence true"
            echo "persistence_location $dir/"
            echo "log_dest stdout"
            echo "log_type all"
            printf '%s\n' "$@"
        } >"$dir/broker.conf"
        "$mosquitto_program" -c "$dir/broker.conf" >>"$dir/broker.log" 2>&1 &
        broker_pid=$!
        # Its log to a file is written in blocks, so the port itself tells when it listens;
        # a broker that could not bind it has ended by then.
        for _ in $(seq 50); do
            if ! kill -0 "$broker_pid" 2>/dev/null; then
                break
            fi
            if broker_port_answers "$port"; then
                sleep 0.1
                if kill -0 "$broker_pid" 2>/dev/null; then
                    broker_port=$port
                    return 0
                fi
                break
            fi
            sleep 0.1
        done
        kill "$broker_pid" 2>/dev/null
        wait "$broker_pid" 2>/dev/null
        broker_pid=
        # A port of our own choosing that is taken: try another. A given one: give up.
        [ -n "${broker_port:-}" ] && return 1
    done
    return 1
}

stop_broker() {
    [ -n "${broker_pid:-}" ] || return 0
    kill "$broker_pid" 2>/dev/null
    wait "$broker_pid" 2>/dev/null
    broker_pid=
}

# shellcheck shell=bash
# Sourced by the MQTT tests: a RabbitMQ cluster of the test's own, its MQTT plugin on each
# node, everything on 127.0.0.1. Each node runs as the caller (the package's
# /usr/lib/rabbitmq/bin/rabbitmq-server, not the /usr/sbin one that becomes the "rabbitmq"
# user), with a HOME, an Erlang cookie, folders and ports of the test's own, and an epmd the
# test starts on a port of its own; every process is ended by its pid.
# rabbit_prepare DIR: the epmd and the cookie. rabbit_start NAME: a node, in the background;
# rabbit_wait NAME SECONDS: until its MQTT listener answers. rabbit_join NAME OTHER: NAME
# joins OTHER's cluster. rabbit_running NAME: the cluster's running nodes as NAME sees them.
# rabbit_stop NAME: SIGTERM, and wait. rabbit_cleanup: every node, then epmd.
# After rabbit_start, rabbit_mqtt_port[NAME] is the node's MQTT port.
rabbit_home=/usr/lib/rabbitmq
rabbit_server=$rabbit_home/bin/rabbitmq-server
rabbit_ctl=$rabbit_home/bin/rabbitmqctl

declare -A rabbit_pid=() rabbit_vm=() rabbit_mqtt_port=() rabbit_amqp_port=() rabbit_dist_port=()
rabbit_epmd_pid=
rabbit_dir=
rabbit_taken=" "

# Skipped where the broker is not installed; CI installs it, so there it is a failure.
check_rabbitmq() {
    local why=
    if [ ! -x "$rabbit_server" ] || [ ! -x "$rabbit_ctl" ]; then
        why="RabbitMQ is not installed ($rabbit_server; scripts/install-deps brings rabbitmq-server)"
    elif ! compgen -G "$rabbit_home/lib/rabbitmq_server-*/plugins/rabbitmq_mqtt-*" >/dev/null; then
        why="RabbitMQ has no MQTT plugin under $rabbit_home/lib"
    elif ! command -v epmd >/dev/null; then
        why="epmd (erlang-base) is not installed"
    fi
    [ -z "$why" ] && return 0
    if [ -n "${CI:-}" ]; then
        echo "FAIL: $why, and CI must run the cluster tests"
        exit 1
    fi
    skip "$why"
}

port_in_use() {
    (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}

# A port nothing listens on, and not one this test has taken already.
free_port() {
    local port
    for _ in $(seq 100); do
        port=$((20000 + RANDOM % 40000))
        if [[ $rabbit_taken != *" $port "* ]] && ! port_in_use "$port"; then
            rabbit_taken+="$port "
            echo "$port"
            return 0
        fi
    done
    return 1
}

# The environment every node and every rabbitmqctl of node NAME runs with.
rabbit_env() {
    local name=$1 dir=$rabbit_dir/$1
    echo HOME="$rabbit_dir/home" ERL_EPMD_PORT="$rabbit_epmd_port" ERL_EPMD_ADDRESS=127.0.0.1 \
        RABBITMQ_NODENAME="$name@localhost" RABBITMQ_NODE_IP_ADDRESS=127.0.0.1 \
        RABBITMQ_NODE_PORT="${rabbit_amqp_port[$name]}" \
        RABBITMQ_DIST_PORT="${rabbit_dist_port[$name]}" \
        RABBITMQ_MNESIA_BASE="$dir/mnesia" RABBITMQ_LOG_BASE="$dir/log" \
        RABBITMQ_CONFIG_FILE="$dir/rabbitmq.conf" \
        RABBITMQ_ENABLED_PLUGINS_FILE="$dir/enabled_plugins" \
        RABBITMQ_CONF_ENV_FILE="$dir/rabbitmq-env.conf" \
        RABBITMQ_ADVANCED_CONFIG_FILE="$dir/advanced.config" RABBITMQ_PID_FILE="$dir/pid"
}

rabbit_prepare() {
    rabbit_dir=$1
    mkdir -p "$rabbit_dir/home"
    # Nodes of one cluster share a cookie; this one is the test's, in a HOME of its own.
    printf 'pelmar-test-%s' "$RANDOM$RANDOM" >"$rabbit_dir/home/.erlang.cookie"
    chmod 400 "$rabbit_dir/home/.erlang.cookie"
    rabbit_epmd_port=$(free_port) || return 1
    # In the foreground of its own process, so that its pid is known; with -daemon the first
    # node would start one that outlives the test.
    epmd -port "$rabbit_epmd_port" -address 127.0.0.1 >"$rabbit_dir/epmd.log" 2>&1 &
    rabbit_epmd_pid=$!
    for _ in $(seq 50); do
        port_in_use "$rabbit_epmd_port" && return 0
        sleep 0.1
    done
    return 1
}

rabbit_start() {
    local name=$1 dir=$rabbit_dir/$1
    mkdir -p "$dir"
    if [ -z "${rabbit_mqtt_port[$name]:-}" ]; then
        rabbit_mqtt_port[$name]=$(free_port) || return 1
        rabbit_amqp_port[$name]=$(free_port) || return 1
        rabbit_dist_port[$name]=$(free_port) || return 1
    fi
    cat >"$dir/rabbitmq.conf" <<CONF
listeners.tcp.default = 127.0.0.1:${rabbit_amqp_port[$name]}
mqtt.listeners.tcp.default = 127.0.0.1:${rabbit_mqtt_port[$name]}
mqtt.allow_anonymous = true
log.console = false
log.file.level = info
CONF
    echo '[rabbitmq_mqtt].' >"$dir/enabled_plugins"
    # shellcheck disable=SC2046
    env $(rabbit_env "$name") \
        RABBITMQ_SERVER_ADDITIONAL_ERL_ARGS="-kernel inet_dist_use_interface {127,0,0,1}" \
        "$rabbit_server" >>"$dir/server.log" 2>&1 &
    rabbit_pid[$name]=$!
}

rabbit_wait() {
    local name=$1 seconds=$2
    for _ in $(seq $((seconds * 5))); do
        kill -0 "${rabbit_pid[$name]}" 2>/dev/null || return 1
        if port_in_use "${rabbit_mqtt_port[$name]}"; then
            # The Erlang VM, the package script's child: what must be gone before epmd goes.
            rabbit_vm[$name]=$(pgrep -P "${rabbit_pid[$name]}" | head -n 1)
            return 0
        fi
        sleep 0.2
    done
    return 1
}

rabbit_ctl() {
    local name=$1
    shift
    # shellcheck disable=SC2046
    env $(rabbit_env "$name") "$rabbit_ctl" -n "$name@localhost" "$@"
}

rabbit_join() {
    rabbit_ctl "$1" stop_app >>"$rabbit_dir/ctl.log" 2>&1 &&
        rabbit_ctl "$1" join_cluster "$2@localhost" >>"$rabbit_dir/ctl.log" 2>&1 &&
        rabbit_ctl "$1" start_app >>"$rabbit_dir/ctl.log" 2>&1
}

# The running nodes, sorted, one line: "a@localhost b@localhost".
rabbit_running() {
    rabbit_ctl "$1" cluster_status --formatter json 2>/dev/null |
        sed -n 's/.*"running_nodes":\[\([^]]*\)\].*/\1/p' | tr -d '"' | tr ',' '\n' | sort |
        tr '\n' ' ' | sed 's/ $//'
}

rabbit_stop() {
    local name=$1 pid=${rabbit_pid[$1]:-} vm=${rabbit_vm[$1]:-}
    [ -n "$pid" ] || return 0
    [ -n "$vm" ] || vm=$(pgrep -P "$pid" | head -n 1)
    # The package's script ends the Erlang VM it started and waits for it.
    kill -TERM "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    # A wait cut short by a signal must not leave the VM to outlive epmd: it would start an
    # epmd of its own that outlives the test.
    if [ -n "$vm" ]; then
        for _ in $(seq 120); do
            kill -0 "$vm" 2>/dev/null || break
            sleep 0.25
        done
        kill -KILL "$vm" 2>/dev/null
    fi
    rabbit_pid[$name]=
    rabbit_vm[$name]=
}

rabbit_cleanup() {
    local name
    for name in "${!rabbit_pid[@]}"; do rabbit_stop "$name"; done
    if [ -n "$rabbit_epmd_pid" ]; then
        kill "$rabbit_epmd_pid" 2>/dev/null
        wait "$rabbit_epmd_pid" 2>/dev/null
        rabbit_epmd_pid=
    fi
}

# The last lines of each node's log, for a failure's report.
rabbit_logs() {
    local f
    for f in "$rabbit_dir"/*/log/*.log "$rabbit_dir/ctl.log"; do
        [ -s "$f" ] && tail -n 15 "$f" | sed "s|^|  $(basename "$f"): |"
    done
}

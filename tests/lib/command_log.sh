# shellcheck shell=bash
# Sourced by the end-to-end scripts: reads the stand-in's command log of one panel session.
# The caller defines fail (which exits).
# check_polled_session LOG: the panel probed with "2", switched the link on with "l1", polled
# "2" about once a second, at least four times, and left with "Z l0 a" and nothing else. Sets
# polls (the polls' times after "l1") and exit_commands.
# wait_polled LOG PID: up to 15 s, while PID runs, for the five polls check_polled_session
# wants after "l1" (the probe's poll is the first "2"); a fixed sleep gives fewer on a
# loaded machine. Returns 1 when they did not come.
wait_polled() {
    local log=$1 pid=$2
    for _ in $(seq 150); do
        [ "$(grep -c '^[0-9.]* [a-z]* "2"' "$log" 2>/dev/null)" -ge 6 ] && return 0
        kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

check_polled_session() {
    local log=$1 i times commands
    # Lines read: SECONDS VERDICT "COMMAND" [(reason)].
    mapfile -t times < <(sed -n 's/^\([0-9.]*\) [a-z]* "\(.*\)".*/\1/p' "$log")
    mapfile -t commands < <(sed -n 's/^\([0-9.]*\) [a-z]* "\(.*\)".*/\2/p' "$log")
    [ "${#commands[@]}" -ge 3 ] || fail "only ${#commands[@]} commands reached the meter"
    [ "${commands[0]}" = "2" ] || fail "first command is '${commands[0]}', expected the probe poll 2"
    [ "${commands[1]}" = "l1" ] || fail "second command is '${commands[1]}', expected l1"

    # After "l1": the first refresh's poll, then one poll per tick until the end, then the
    # three exit commands.
    polls=()
    for ((i = 2; i < ${#commands[@]}; ++i)); do
        [ "${commands[i]}" = "2" ] || break
        polls+=("${times[i]}")
    done
    exit_commands="${commands[*]:i}"
    [ "$exit_commands" = "Z l0 a" ] || fail "after the polls the meter got '$exit_commands', expected 'Z l0 a'"
    [ "${#polls[@]}" -ge 4 ] || fail "${#polls[@]} polls after l1, expected at least 4"
    for ((i = 1; i < ${#polls[@]}; ++i)); do
        awk -v a="${polls[i - 1]}" -v b="${polls[i]}" 'BEGIN { d = b - a; exit !(d > 0.5 && d < 2.0) }' ||
            fail "polls at ${polls[i - 1]} and ${polls[i]} s are not about a second apart"
    done
}

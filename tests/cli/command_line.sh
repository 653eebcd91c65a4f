#!/usr/bin/env bash
# The command lines of pelmar and meter-sim: --help and --version print and exit 0, anything
# else is refused with status 2 and a message on stderr; pelmar without a display says so in
# one line and exits 1, without Qt's abort.
# Usage: command_line.sh PELMAR METER_SIM VERSION
set -uo pipefail

pelmar=$1
sim=$2
version=$3
work=$(mktemp -d "${TMPDIR:-/tmp}/pelmar-cli.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# run NAME ENV... -- PROGRAM ARGS...: runs with a clean display environment plus ENV, keeps
# status, stdout and stderr.
run() {
    local name=$1
    shift
    local envs=()
    while [ "$1" != "--" ]; do envs+=("$1"); shift; done
    shift
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "${envs[@]}" "$@" \
        >"$work/$name.out" 2>"$work/$name.err" </dev/null
    echo $? >"$work/$name.status"
}

# expect NAME STATUS STDOUT-REGEX STDERR-REGEX: an empty regex means that stream is empty.
expect() {
    local name=$1 status=$2 out=$3 err=$4 got
    got=$(cat "$work/$name.status")
    [ "$got" = "$status" ] || fail "$name: exit status $got, expected $status"
    for stream in out err; do
        local pattern=${!stream} file="$work/$name.$stream"
        if [ -z "$pattern" ]; then
            [ -s "$file" ] && fail "$name: unexpected std$stream: $(cat "$file")"
        else
            grep -Eq -- "$pattern" "$file" || fail "$name: std$stream does not match /$pattern/: $(cat "$file")"
        fi
    done
}

lines() { wc -l <"$work/$1.err"; }

# --- what each command line does
#      name               status stdout                                   stderr
cases=(
    "help --help            0 ^Usage:.*pelmar"
    "help_short -h          0 ^Usage:.*pelmar"
    "version --version      0 ^pelmar_${version}\$"
    "version_short -v       0 ^pelmar_${version}\$"
    "unknown --colour=red   2 - colour"
    "qt_option -platform    2 - platform"
    "positional DATA.TXT    2 - DATA\\.TXT"
    "help_and_more --help_x 2 - x"
)
for c in "${cases[@]}"; do
    read -r name arg status out err <<<"$c"
    arg=${arg//_/ }
    out=${out//_/ }
    [ "$out" = "-" ] && out=
    [ "${err:-}" = "" ] && err=
    # shellcheck disable=SC2086  # the argument cell may hold two words
    run "$name" -- "$pelmar" $arg
    expect "$name" "$status" "$out" "$err"
done
# The help is the whole text, not only its first line; errors also say where help is.
grep -q -- "--help" "$work/help.out" || fail "help does not list --help"
grep -q "pelmar --help" "$work/unknown.err" || fail "the refusal does not point to --help"

# meter-sim: the same two, and its own refusal.
run sim_version -- "$sim" --version
expect sim_version 0 "^meter-sim ${version}\$" ""
run sim_unknown -- "$sim" --colour red
expect sim_unknown 2 "" "colour"

# --- a station's options that cannot work are refused before anything starts: status 2 and
# one line (beside the pointer to --help), whatever the run would have found. A topic MQTT cannot carry (not UTF-8, longer
# than a topic may be) would publish nothing at all; a password file others may read, or a
# folder, is no secret and no password.
printf 'pw\n' >"$work/open.pw"
chmod 644 "$work/open.pw"
printf 'pw\n' >"$work/group.pw"
chmod 640 "$work/group.pw"
long_prefix=$(head -c 70000 /dev/zero | tr '\0' a)
station_cases=(
    "prefix_not_utf8|not UTF-8|--publish|mqtt://127.0.0.1:1/site$(printf '\377')"
    "prefix_too_long|longer than MQTT|--publish|mqtt://127.0.0.1:1/$long_prefix"
    "password_open|open to others \\(mode 0644\\)|--publish|mqtt://u@127.0.0.1:1/site|--password-file|$work/open.pw"
    "password_folder|is a folder|--publish|mqtt://u@127.0.0.1:1/site|--password-file|$work"
    "password_missing|No such file|--publish|mqtt://u@127.0.0.1:1/site|--password-file|$work/none.pw"
)
for c in "${station_cases[@]}"; do
    IFS='|' read -r -a cell <<<"$c"
    name=${cell[0]}
    run "$name" -- "$pelmar" --headless "${cell[@]:2}"
    expect "$name" 2 "" "^pelmar: .*${cell[1]}"
    # The command line's own refusals add where the help is.
    said=$(grep -vc "^Try 'pelmar --help'" "$work/$name.err")
    [ "$said" -eq 1 ] || fail "$name: $said lines on stderr, expected one"
done
grep -q "$long_prefix" "$work/prefix_too_long.err" && fail "the refusal repeats the prefix"
# A file its group may read is how a root-owned password reaches the station's own user.
run password_group -- "$pelmar" --headless --publish mqtt://u@127.0.0.1:1/site \
    --password-file "$work/group.pw"
grep -q "password file" "$work/password_group.err" &&
    fail "a file only its group may read is refused: $(cat "$work/password_group.err")"

# --- no display: one line, status 1, whichever way the display is missing. The help needs
# none.
free_display=
for n in $(seq 4700 4799); do
    [ -e "/tmp/.X11-unix/X$n" ] || grep -q "/tmp/.X11-unix/X$n\$" /proc/net/unix 2>/dev/null ||
        { free_display=":$n"; break; }
done
display_cases=(
    "nodisplay_empty"
    "nodisplay_unreachable DISPLAY=$free_display"
    "nodisplay_xcb QT_QPA_PLATFORM=xcb DISPLAY=$free_display"
)
for c in "${display_cases[@]}"; do
    read -r name env_set <<<"$c"
    # shellcheck disable=SC2086  # an empty cell sets nothing
    run "$name" ${env_set:-} -- "$pelmar"
    expect "$name" 1 "" "^pelmar: no display to open the panel on"
    [ "$(lines "$name")" -eq 1 ] || fail "$name: $(lines "$name") lines on stderr, expected one"
    grep -qi "reinstall\|abort\|core dumped" "$work/$name.err" && fail "$name: Qt's abort: $(cat "$work/$name.err")"
done
grep -q 'DISPLAY' "$work/nodisplay_empty.err" || fail "the empty case does not name \$DISPLAY"
run help_nodisplay -- "$pelmar" --help
expect help_nodisplay 0 "^Usage:" ""

[ "$failures" -eq 0 ] || exit 1
echo "ok: ${#cases[@]} command lines, ${#station_cases[@]} refused station options, meter-sim's two, ${#display_cases[@]} starts without a display"

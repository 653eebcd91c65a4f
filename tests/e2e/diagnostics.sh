#!/usr/bin/env bash
# The panel's diagnostics on stderr, turned on by QT_LOGGING_RULES: with no meter, which
# letter went to which folder and why each drive was passed over, and exit status 3; with a
# meter whose fourth read fails, which drive was taken and which file failed with the
# system's reason, and exit status 3 again; and nothing of them when the rules are not set.
# Message boxes answer themselves (PELMAR_ANSWER_BOXES). Runs in a private mount namespace
# where it can, with other runs' stand-ins detached there, so none of them is found.
# Usage: diagnostics.sh PELMAR METER_SIM. Exit 77 (skipped) where FUSE is unusable.
set -uo pipefail
# shellcheck source=../lib/meter_sim_mount.sh
source "$(dirname "${BASH_SOURCE[0]}")/../lib/meter_sim_mount.sh"

if [ -z "${PELMAR_DIAGNOSTICS_PRIVATE:-}" ] && unshare -m --propagation private true 2>/dev/null; then
    PELMAR_DIAGNOSTICS_PRIVATE=1 exec unshare -m --propagation private "$0" "$@"
fi
if [ -n "${PELMAR_DIAGNOSTICS_PRIVATE:-}" ]; then
    # Only in this namespace: the machine keeps its mounts.
    findmnt -rn -t fuse.pelmar-meter -o TARGET 2>/dev/null | while read -r target; do
        umount -l "$(printf '%b' "$target")" 2>/dev/null
    done
fi

pelmar=$1
sim=$2
skip() { echo "SKIP: $*"; exit 77; }
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

work=$(mktemp -d "${TMPDIR:-/tmp}/pelmar-diag.XXXXXX")
sim_pid=
cleanup() {
    if [ -n "$sim_pid" ]; then
        kill "$sim_pid" 2>/dev/null
        wait "$sim_pid" 2>/dev/null
    fi
    mountpoint -q "$work/meter" 2>/dev/null && fusermount3 -u "$work/meter"
    rm -rf "$work"
}
trap cleanup EXIT

# panel NAME RULES ENV...: runs the panel unattended with these logging rules (empty: none)
# and bindings; keeps its stderr and exit status.
panel() {
    local name=$1 rules=$2
    shift 2
    local envs=(QT_QPA_PLATFORM=offscreen PELMAR_ANSWER_BOXES=no "$@")
    [ -n "$rules" ] && envs+=("QT_LOGGING_RULES=$rules")
    env -u QT_LOGGING_RULES "${envs[@]}" timeout 30 "$pelmar" >/dev/null 2>"$work/$name.err"
    echo $? >"$work/$name.status"
}

# expect NAME LINE...: each line is on the run's stderr, whole.
expect() {
    local name=$1 line
    shift
    for line in "$@"; do
        grep -qxF -- "$line" "$work/$name.err" ||
            fail "$name: no line '$line' on stderr:$(sed 's/^/\n  /' "$work/$name.err")"
    done
}
status_is() {
    [ "$(cat "$work/$1.status")" = "$2" ] || fail "$1: exit status $(cat "$work/$1.status"), expected $2"
}

# --- no meter: an empty folder at D:, a folder named DATA.TXT at E:
mkdir -p "$work/empty" "$work/odd/DATA.TXT"
bindings=("PELMAR_DRIVE_D=$work/empty" "PELMAR_DRIVE_E=$work/odd")
panel none "pelmar.*=true" "${bindings[@]}"
status_is none 3
expect none \
    "pelmar.drives: D: is $work/empty (removable, bound by PELMAR_DRIVE_D)" \
    "pelmar.drives: E: is $work/odd (removable, bound by PELMAR_DRIVE_E)" \
    "pelmar.drives: D: passed over: D:DATA.TXT does not open ($work/empty/DATA.TXT: No such file or directory)" \
    "pelmar.drives: E: passed over: E:DATA.TXT does not open ($work/odd/DATA.TXT: not a regular file)" \
    "pelmar.drives: no meter answered on D: to Z:" \
    "pelmar: message box: Прибор не найден"

# One category alone, and none at all: the other stays quiet.
panel link_only "pelmar.link=true" "${bindings[@]}"
grep -q '^pelmar\.drives:' "$work/link_only.err" && fail "pelmar.drives spoke with only pelmar.link on"
panel silent "" "${bindings[@]}"
status_is silent 3
grep -q '^pelmar\.' "$work/silent.err" && fail "diagnostics without QT_LOGGING_RULES: $(cat "$work/silent.err")"

# --- a meter whose fourth read fails: the probe, the scan's poll, the first refresh, then
# the tick's
[ -e /dev/fuse ] || skip "no /dev/fuse"
command -v fusermount3 >/dev/null || skip "fusermount3 is not installed"
mkdir "$work/meter"
mount_meter_sim "$sim" "$work/meter" "$work/sim.out" --kind 6 --serial 4321 --fail-read 4 ||
    exit 1
panel lost "pelmar.*=true" "PELMAR_DRIVE_D=$work/meter"
status_is lost 3
expect lost \
    "pelmar.drives: D: taken: a meter of kind 6, serial number 4321, answered" \
    "pelmar.link: reading the status from D:DATA.TXT failed: the read failed ($work/meter/DATA.TXT: Input/output error)" \
    "pelmar: message box: Нарушена связь с прибором"

[ "$failures" -eq 0 ] || exit 1
echo "ok: not found and lost link told, silent without rules"

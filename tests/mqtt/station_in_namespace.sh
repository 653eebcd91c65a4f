#!/usr/bin/env bash
# One station with its own stand-in, for tests/in_private_mounts.sh: mounts meter-sim at
# MOUNTPOINT, binds drive D to it, runs the headless panel in the background, writes its pid
# to PIDFILE, and ends with the panel's exit status once the panel has ended and the stand-in
# is unmounted. Exit 77 where FUSE is unusable.
# Usage: station_in_namespace.sh SIM MOUNTPOINT PIDFILE SIM_OPTIONS... -- PANEL [ARGS...]
set -uo pipefail
lib=$(dirname "${BASH_SOURCE[0]}")/../lib
# shellcheck source=../lib/meter_sim_mount.sh
source "$lib/meter_sim_mount.sh"

sim=$1 point=$2 pidfile=$3
shift 3
sim_args=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
    sim_args+=("$1")
    shift
done
shift
skip() { echo "SKIP: $*"; exit 77; }
fail() { echo "FAIL: $*" >&2; exit 1; }

sim_pid=
cleanup() {
    if [ -n "$sim_pid" ]; then
        kill "$sim_pid" 2>/dev/null
        wait "$sim_pid" 2>/dev/null
    fi
    mountpoint -q "$point" && fusermount3 -u "$point"
}
trap cleanup EXIT

mount_meter_sim "$sim" "$point" "$point.sim.out" "${sim_args[@]}"
PELMAR_DRIVE_D="$point" "$@" &
panel=$!
echo "$panel" >"$pidfile"
wait "$panel"
status=$?
exit "$status"

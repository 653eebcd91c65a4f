# shellcheck shell=bash
# Sourced by the end-to-end scripts: starts meter-sim in the background and waits for its
# mount. The caller defines skip and fail (which exit) and unmounts in its own cleanup.
# mount_meter_sim SIM MOUNTPOINT OUTFILE [OPTIONS...]: sets sim_pid; skips where FUSE is
# unusable, fails when the stand-in ends or does not mount.
mount_meter_sim() {
    local program=$1 point=$2 out=$3
    shift 3
    "$program" "$point" "$@" >"$out" 2>&1 &
    sim_pid=$!
    for _ in $(seq 100); do
        mountpoint -q "$point" && return 0
        if ! kill -0 "$sim_pid" 2>/dev/null; then
            wait "$sim_pid"
            local status=$?
            sim_pid=
            [ "$status" -eq 1 ] && skip "FUSE is unusable here: $(cat "$out")"
            fail "meter-sim exited with $status: $(cat "$out")"
            return 1
        fi
        sleep 0.1
    done
    fail "meter-sim did not mount $point"
    return 1
}

# meter_sim_rig NAME: the rig of a test that runs the panel against the stand-in it mounts:
# FUSE checked (skip), a work folder NAME.XXXXXX with the mount point `mnt` in it, and at exit
# the panel (`panel_pid`) killed, the stand-in (`sim_pid`) ended, unmounted and the folder gone.
meter_sim_rig() {
    [ -e /dev/fuse ] || skip "no /dev/fuse"
    command -v fusermount3 >/dev/null || skip "fusermount3 is not installed"
    work=$(mktemp -d "${TMPDIR:-/tmp}/$1.XXXXXX")
    mnt=$work/meter
    mkdir "$mnt"
    sim_pid=
    panel_pid=
    trap meter_sim_rig_cleanup EXIT
}

meter_sim_rig_cleanup() {
    [ -n "$panel_pid" ] && kill -9 "$panel_pid" 2>/dev/null && wait "$panel_pid" 2>/dev/null
    if [ -n "$sim_pid" ]; then
        kill "$sim_pid" 2>/dev/null
        wait "$sim_pid" 2>/dev/null
    fi
    mountpoint -q "$mnt" && fusermount3 -u "$mnt"
    rm -rf "$work"
}

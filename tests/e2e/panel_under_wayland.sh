#!/usr/bin/env bash
# The panel on a Wayland desktop: weston's headless back end is the compositor, Qt's Wayland
# client opens the window, the meter stand-in is mounted in a temporary folder. Checks from the
# client's own protocol trace that the window is a toplevel with the menu entry's app id and
# the panel's title and that it was shown (configured, acknowledged, a buffer attached), and
# from the stand-in's command log that the panel polls about once a second and that a stop
# signal ends it through the exit action, with status 0.
# Usage: panel_under_wayland.sh PELMAR METER_SIM APP_ID [SCREENSHOT.png]: with a fourth
# argument the compositor's screenshooter takes the picture of the panel. Exit 77 (skipped)
# where FUSE, weston or Qt's Wayland client is missing. Run in a private mount namespace
# (tests/in_private_mounts.sh).
set -uo pipefail
lib=$(dirname "${BASH_SOURCE[0]}")/../lib
# shellcheck source=../lib/meter_sim_mount.sh
source "$lib/meter_sim_mount.sh"
# shellcheck source=../lib/command_log.sh
source "$lib/command_log.sh"

pelmar=$1
sim=$2
app_id=$3
shot=${4:-}
skip() { echo "SKIP: $*"; exit 77; }

[ -e /dev/fuse ] || skip "no /dev/fuse"
for tool in fusermount3 weston; do
    command -v "$tool" >/dev/null || skip "$tool is not installed"
done
[ -z "$shot" ] || command -v weston-screenshooter >/dev/null || skip "no weston-screenshooter"
plugins=$(pkg-config --variable=libdir Qt6Core 2>/dev/null)/qt6/plugins
[ -d "$plugins/platforms" ] || plugins=/usr/lib/x86_64-linux-gnu/qt6/plugins
ls "$plugins"/platforms/libqwayland-*.so >/dev/null 2>&1 ||
    skip "Qt's Wayland client (qt6-wayland) is not installed"

work=$(mktemp -d "${TMPDIR:-/tmp}/pelmar-wayland.XXXXXX")
mnt=$work/meter
log=$work/commands.log
title=$work/title.txt
trace=$work/panel.out
mkdir "$mnt"
sim_pid=
panel_pid=
weston_pid=
fail() {
    echo "FAIL: $*"
    [ -f "$log" ] && sed 's/^/  log: /' "$log"
    [ -f "$trace" ] && grep -v '^\[' "$trace" | sed 's/^/  panel: /' | tail -20
    [ -f "$work/weston.out" ] && sed 's/^/  weston: /' "$work/weston.out" | tail -20
    exit 1
}
cleanup() {
    [ -n "$panel_pid" ] && kill "$panel_pid" 2>/dev/null && wait "$panel_pid" 2>/dev/null
    if [ -n "$sim_pid" ]; then
        kill "$sim_pid" 2>/dev/null
        wait "$sim_pid" 2>/dev/null
    fi
    mountpoint -q "$mnt" && fusermount3 -u "$mnt"
    [ -n "$weston_pid" ] && kill "$weston_pid" 2>/dev/null && wait "$weston_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

mount_meter_sim "$sim" "$mnt" "$work/sim.out" --log "$log" --kind 6 --serial 4321 \
    --made 21-03-09 --firmware 3.1a

# The compositor's socket, and the toolkit's caches and settings, stay in this run's folder;
# no weston.ini is read. --debug lets the screenshooter take the screen.
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime XDG_CACHE_HOME=$work/cache XDG_CONFIG_HOME=$work/config
socket="pelmar-wayland"
weston --backend=headless-backend.so --use-pixman --no-config --debug --idle-time=0 \
    --width=1280 --height=720 --socket="$socket" >"$work/weston.out" 2>&1 &
weston_pid=$!
# wait_for PID WHAT TEST...: up to 10 s for TEST to hold while PID runs.
wait_for() {
    local pid=$1 what=$2
    shift 2
    for _ in $(seq 100); do
        "$@" && return 0
        kill -0 "$pid" 2>/dev/null || fail "$what: the program ended early"
        sleep 0.1
    done
    fail "$what"
}
wait_for "$weston_pid" "weston made no socket" test -S "$XDG_RUNTIME_DIR/$socket"

# WAYLAND_DEBUG: every request and event of the client, on its stderr.
WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client PELMAR_DRIVE_D="$mnt" \
    PELMAR_TRACE_TITLE="$title" "$pelmar" >"$trace" 2>&1 &
panel_pid=$!
wait_for "$panel_pid" "pelmar set no title" test -s "$title"

wait_polled "$log" "$panel_pid" || fail "fewer than five polls after l1 in 15 s"
if [ -n "$shot" ]; then
    mkdir "$work/shot"
    (cd "$work/shot" && WAYLAND_DISPLAY=$socket weston-screenshooter) >"$work/shot.out" 2>&1 ||
        fail "weston-screenshooter: $(cat "$work/shot.out")"
    cp "$work"/shot/*.png "$shot" || fail "the screenshooter left no picture"
fi
kill -TERM "$panel_pid"
wait "$panel_pid"
status=$?
panel_pid=
[ "$status" -eq 0 ] || fail "pelmar ended with status $status after SIGTERM, expected 0"

# The toplevel with the app id, its xdg_surface and that one's wl_surface, by their ids.
toplevel=$(sed -n "s/.*-> \(xdg_toplevel@[0-9]*\)\.set_app_id(\"$app_id\").*/\1/p" "$trace" | head -n1)
[ -n "$toplevel" ] || fail "no toplevel has the app id $app_id: $(grep -o 'set_app_id([^)]*)' "$trace" | head -n1)"
xdg=$(sed -n "s/.*-> \(xdg_surface@[0-9]*\)\.get_toplevel(new id $toplevel).*/\1/p" "$trace" | head -n1)
surface=$(sed -n "s/.*get_xdg_surface(new id $xdg, \(wl_surface@[0-9]*\)).*/\1/p" "$trace" | head -n1)
{ [ -n "$xdg" ] && [ -n "$surface" ]; } || fail "the toplevel $toplevel has no surface in the trace"
expected="KVELTA-6 Номер 4321 Изготовлен  09/03/21 Версия ПО 3.1a"
grep -qF -- "-> $toplevel.set_title(\"$expected\")" "$trace" ||
    fail "the toplevel's title is not '$expected'"
grep -qF -- "-> $xdg.ack_configure(" "$trace" || fail "the compositor's configure was never acknowledged"
grep -qE -- "-> $surface\.attach\(wl_buffer@[0-9]+" "$trace" || fail "no picture was attached to the window"

check_polled_session "$log"
echo "ok: $toplevel app id $app_id, title '$expected', shown; ${#polls[@]} polls, left with $exit_commands"

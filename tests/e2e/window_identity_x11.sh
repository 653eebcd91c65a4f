#!/usr/bin/env bash
# The panel's window as an X11 desktop sees it, on an X server of its own against the meter
# stand-in: its class (WM_CLASS) is the one the menu entry names (StartupWMClass), so a dock
# groups the window under the entry and labels it "Pelmar", and its icon comes in the sizes a
# dock or task switcher picks from. Then a stop signal ends it through the exit action.
# Usage: window_identity_x11.sh PELMAR METER_SIM DESKTOP_ENTRY. Exit 77 (skipped) where FUSE,
# Xvfb or xprop is missing. Run in a private mount namespace (tests/in_private_mounts.sh).
set -uo pipefail
lib=$(dirname "${BASH_SOURCE[0]}")/../lib
# shellcheck source=../lib/meter_sim_mount.sh
source "$lib/meter_sim_mount.sh"
# shellcheck source=../lib/command_log.sh
source "$lib/command_log.sh"
# shellcheck source=../lib/wine_display.sh
source "$lib/wine_display.sh"

pelmar=$1
sim=$2
entry=$3
skip() { echo "SKIP: $*"; exit 77; }

[ -e /dev/fuse ] || skip "no /dev/fuse"
for tool in fusermount3 Xvfb xprop xwininfo; do
    command -v "$tool" >/dev/null || skip "$tool is not installed"
done

work=$(mktemp -d "${TMPDIR:-/tmp}/pelmar-x11.XXXXXX")
mnt=$work/meter
log=$work/commands.log
title=$work/title.txt
mkdir "$mnt"
sim_pid=
panel_pid=
x_pid=
fail() {
    echo "FAIL: $*"
    [ -f "$work/panel.out" ] && sed 's/^/  panel: /' "$work/panel.out"
    exit 1
}
cleanup() {
    [ -n "$panel_pid" ] && kill "$panel_pid" 2>/dev/null && wait "$panel_pid" 2>/dev/null
    if [ -n "$sim_pid" ]; then
        kill "$sim_pid" 2>/dev/null
        wait "$sim_pid" 2>/dev/null
    fi
    mountpoint -q "$mnt" && fusermount3 -u "$mnt"
    [ -n "$x_pid" ] && kill "$x_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

mount_meter_sim "$sim" "$mnt" "$work/sim.out" --log "$log"
start_xvfb "$work" || exit 1
# The toolkit's runtime folder, caches and settings stay in this run's folder.
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime XDG_CACHE_HOME=$work/cache XDG_CONFIG_HOME=$work/config
# No session bus here, and none started: where dbus-launch is installed, the D-Bus library
# would start one for this display and note it in the home folder.
export DBUS_SESSION_BUS_ADDRESS=unix:path=$work/no-session-bus
QT_QPA_PLATFORM=xcb PELMAR_DRIVE_D="$mnt" PELMAR_TRACE_TITLE="$title" \
    "$pelmar" >"$work/panel.out" 2>&1 &
panel_pid=$!

# The top-level window that carries the panel's title.
window=
for _ in $(seq 100); do
    if [ -s "$title" ]; then
        name=$(head -n1 "$title")
        window=$(xwininfo -root -tree | grep -F "\"$name\"" | awk '{ print $1 }' | head -n1)
        [ -n "$window" ] && break
    fi
    kill -0 "$panel_pid" 2>/dev/null || fail "pelmar ended early"
    sleep 0.1
done
[ -n "$window" ] || fail "no window with the panel's title"

wm_class=$(xprop -id "$window" WM_CLASS)
[ "$wm_class" = 'WM_CLASS(STRING) = "pelmar", "pelmar"' ] || fail "the window's $wm_class"
startup_class=$(sed -n 's/^StartupWMClass=//p' "$entry")
class=$(sed -E 's/.*, "(.*)"$/\1/' <<<"$wm_class")
[ "$startup_class" = "$class" ] ||
    fail "the menu entry names the class '$startup_class', the window has '$class'"

# _NET_WM_ICON holds one picture per size; the large ones make it long.
sizes=$(xprop -len 1000000 -id "$window" _NET_WM_ICON | sed -n 's/.*Icon (\([0-9]*\) x \([0-9]*\)).*/\1x\2/p' |
    sort -n | tr '\n' ' ')
for size in 16 22 24 32 48 64 128 256; do
    grep -qw "${size}x${size}" <<<"$sizes" || fail "the window icon has no ${size} px picture: $sizes"
done

wait_polled "$log" "$panel_pid" || fail "fewer than five polls after l1 in 15 s"
kill -TERM "$panel_pid"
wait "$panel_pid"
status=$?
panel_pid=
[ "$status" -eq 0 ] || fail "pelmar ended with status $status after SIGTERM, expected 0"
check_polled_session "$log"
echo "ok: $wm_class, StartupWMClass=$startup_class, icons $sizes"

#!/usr/bin/env bash
# The alarm's notification, end to end: the real pelmar on an X server of its own against a
# meter-sim whose source drives the reading into alarm, on a private session bus
# (dbus-run-session, no service directories, so nothing installed is started). Threshold
# commands written straight to the stand-in's command file end the alarm and start it again.
#   - no bus, and a bus without a notification service: the panel runs and ends as ever,
#     and the diagnostics say so once;
#   - with the test's own service (fake-notifications, which records what it is sent): one
#     critical notification per onset, with the meter, the reading, the threshold and the
#     program's icon; the end replaces it; choosing it brings the panel to the front; the
#     exit closes what is left; nothing while the panel is the active window, and nothing
#     with --no-notify.
# Usage: alarm_notification.sh PELMAR METER_SIM FAKE_NOTIFICATIONS. Exit 77 (skipped) where
# FUSE, Xvfb, xdotool, xmessage or dbus-run-session is missing. Run in a private mount
# namespace (tests/in_private_mounts.sh).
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
fake=$3
skip() { echo "SKIP: $*"; exit 77; }

# The first run starts the private bus and runs the script again on it; the bus ends with it.
if [ -z "${PELMAR_NOTIFY_WORK:-}" ]; then
    [ -e /dev/fuse ] || skip "no /dev/fuse"
    for tool in fusermount3 Xvfb xdotool xmessage xwininfo dbus-run-session; do
        command -v "$tool" >/dev/null || skip "$tool is not installed"
    done
    work=$(mktemp -d "${TMPDIR:-/tmp}/pelmar-notify.XXXXXX")
    cat >"$work/bus.conf" <<EOF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=$work</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
EOF
    PELMAR_NOTIFY_WORK=$work dbus-run-session --config-file="$work/bus.conf" -- bash "$0" "$@"
    status=$?
    rm -rf "$work"
    exit "$status"
fi

work=$PELMAR_NOTIFY_WORK
mnt=$work/meter
record=$work/notifications.txt
mkdir "$mnt"
sim_pid=
panel_pid=
x_pid=
fake_pid=
holder_pid=
failures=0
fail() {
    echo "FAIL: $*"
    [ -f "$work/panel.out" ] && sed 's/^/  panel: /' "$work/panel.out"
    [ -f "$record" ] && sed 's/^/  service: /' "$record"
    exit 1
}
check() {
    # check WHAT CONDITION...: counts a failure and goes on.
    local what=$1
    shift
    "$@" || { echo "FAIL: $what"; failures=$((failures + 1)); }
}
cleanup() {
    [ -n "$panel_pid" ] && kill "$panel_pid" 2>/dev/null && wait "$panel_pid" 2>/dev/null
    [ -n "$fake_pid" ] && kill "$fake_pid" 2>/dev/null && wait "$fake_pid" 2>/dev/null
    [ -n "$holder_pid" ] && kill "$holder_pid" 2>/dev/null && wait "$holder_pid" 2>/dev/null
    if [ -n "$sim_pid" ]; then
        kill "$sim_pid" 2>/dev/null
        wait "$sim_pid" 2>/dev/null
    fi
    mountpoint -q "$mnt" && fusermount3 -u "$mnt"
    [ -n "$x_pid" ] && kill "$x_pid" 2>/dev/null && wait "$x_pid" 2>/dev/null
}
trap cleanup EXIT

start_xvfb "$work" || exit 1
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime XDG_CACHE_HOME=$work/cache XDG_CONFIG_HOME=$work/config

# Another window, over the panel, holds the focus, so the panel is not the active window:
# the operator is looking elsewhere.
xmessage -title pelmar-elsewhere "elsewhere" >/dev/null 2>&1 &
holder_pid=$!
holder=$(find_window '^pelmar-elsewhere$' 100 "$holder_pid") || fail "no window to hold the focus"
look_elsewhere() {
    xdotool windowraise "$holder" 2>/dev/null
    xdotool windowfocus --sync "$holder" 2>/dev/null
}

# on_top WINDOW: WINDOW is above the other window (xwininfo lists the top level windows
# top first).
on_top() {
    local stack
    stack=$(xwininfo -root -children | grep -oE '^ +0x[0-9a-f]+' | tr -d ' ' | grep -nxE \
        "$(printf '0x%x' "$1")|$(printf '0x%x' "$holder")")
    [ "$(head -n1 <<<"$stack" | cut -d: -f2)" = "$(printf '0x%x' "$1")" ]
}

# meter_command TEXT: one 512-byte command block into the stand-in's command file.
meter_command() {
    printf 'COMMANDLINE:%s\r' "$1" | dd of="$mnt/ZATA.TXT" bs=512 conv=sync status=none ||
        fail "the command $1 did not reach the stand-in"
}

# wait_for PATTERN FILE TENTHS: until a line of FILE matches PATTERN.
wait_for() {
    for _ in $(seq "$3"); do
        grep -qE -- "$1" "$2" 2>/dev/null && return 0
        kill -0 "$panel_pid" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

# start_panel LOG [OPTIONS...]: a fresh stand-in whose source drives the gamma reading past
# its threshold of 0.30 about nine seconds after it starts (time for a slow start, such as
# under the sanitizers), and the panel on it, which has the focus
# when it shows (there is no window manager) and gives it to the other window at once; sets
# panel_pid and panel_window.
start_panel() {
    local log=$1
    shift
    mount_meter_sim "$sim" "$mnt" "$work/sim.out" --log "$log" --source 5:8 || exit 1
    QT_QPA_PLATFORM=xcb PELMAR_DRIVE_D="$mnt" PELMAR_TRACE_TITLE="$work/title.txt" \
        "$pelmar" "$@" >"$work/panel.out" 2>&1 &
    panel_pid=$!
    panel_window=$(find_window 'Номер 1234' 100 "$panel_pid") || fail "no panel window"
    xdotool windowfocus --sync "$panel_window" 2>/dev/null
    look_elsewhere
}

# stop_panel: SIGTERM runs the exit action; the panel ends with 0 and the meter saw a whole
# session.
stop_panel() {
    local log=$1
    kill -TERM "$panel_pid"
    wait "$panel_pid"
    local status=$?
    panel_pid=
    [ "$status" -eq 0 ] || fail "pelmar ended with status $status after SIGTERM, expected 0"
    kill "$sim_pid" 2>/dev/null
    wait "$sim_pid" 2>/dev/null
    sim_pid=
    # The threshold commands were the test's, not the panel's.
    grep -vE '"C(1000|0\.3)"' "$log" >"$log.panel"
    check_polled_session "$log.panel"
}

notify_lines() { grep -c "^$1" "$record" 2>/dev/null; }

# 1. No session bus at all, then a bus on which nobody owns the service: each run goes on,
# through two onsets, and the diagnostics say it once.
for where in "no bus" "no service"; do
    if [ "$where" = "no bus" ]; then
        DBUS_SESSION_BUS_ADDRESS=unix:path=$work/no-bus QT_LOGGING_RULES="pelmar.notify=true" \
            start_panel "$work/nobus.log"
        said='pelmar.notify: no session bus'
    else
        QT_LOGGING_RULES="pelmar.notify=true" start_panel "$work/noservice.log"
        said='pelmar.notify: no notification service on the session bus: '
    fi
    wait_for "^$said" "$work/panel.out" 200 || fail "$where: the diagnostics said nothing"
    meter_command C1000
    sleep 2
    meter_command C0.3
    sleep 2
    check "$where: the diagnostics say it once" [ "$(grep -c "^$said" "$work/panel.out")" -eq 1 ]
    check "$where: nothing else said" [ "$(grep -vc "^$said" "$work/panel.out")" -eq 0 ]
    if [ "$where" = "no bus" ]; then stop_panel "$work/nobus.log"; else stop_panel "$work/noservice.log"; fi
done

# 2. The test's own service.
"$fake" "$record" >"$work/fake.out" 2>&1 &
fake_pid=$!
for _ in $(seq 50); do
    grep -q ready "$work/fake.out" && break
    sleep 0.1
done
grep -q ready "$work/fake.out" || fail "fake-notifications did not start: $(cat "$work/fake.out")"

# The operator looks at the panel when the alarm begins: nothing is told.
start_panel "$work/active.log"
xdotool windowfocus --sync "$panel_window" 2>/dev/null
sleep 12
check "the panel in front: nothing told" [ "$(notify_lines Notify)" = 0 ]
stop_panel "$work/active.log"
check "the panel in front: nothing to close at the end" [ "$(notify_lines Close)" = 0 ]

# --no-notify: nothing told, with the operator away.
start_panel "$work/off.log" --no-notify
sleep 12
check "--no-notify: nothing told" [ "$(notify_lines Notify)" = 0 ]
stop_panel "$work/off.log"

# The operator away: the onset, once while it lasts.
start_panel "$work/away.log"
wait_for '^Notify id=1 ' "$record" 200 || fail "no notification of the alarm's onset"
sleep 4
mapfile -t told < <(grep -A2 '^Notify' "$record")
check "one notification while the alarm lasts: ${told[*]}" [ "${#told[@]}" -eq 3 ]
check "onset: ${told[0]}" [ "${told[0]}" = "Notify id=1 replaces=0 app=pelmar icon=org.pelmar.pelmar urgency=2 entry=org.pelmar.pelmar image=64x64 rgba timeout=0 actions=default,Показать панель" ]
check "onset title: ${told[1]}" [ "${told[1]}" = "  summary=Тревога: KVELTA-3 Номер 1234" ]
check "onset body: ${told[2]}" grep -qE '^  body=Показание [0-9.]+ (мкЗв/ч|мЗв/ч), порог 0\.30 мкЗв/ч$' <<<"${told[2]}"

# Its end replaces it.
meter_command C1000
wait_for '^Notify id=1 replaces=1 ' "$record" 40 || fail "the end did not replace the notification"
ended=$(grep -A2 '^Notify id=1 replaces=1 ' "$record")
check "end: $ended" grep -q 'urgency=1 .*timeout=-1 ' <<<"$ended"
check "end title: $ended" grep -q '^  summary=Тревога окончена: KVELTA-3 Номер 1234$' <<<"$ended"
check "end body: $ended" grep -q '^  body=Показание .*, порог 1000.00 мкЗв/ч$' <<<"$ended"

# A second onset takes the same place; choosing it brings the panel to the front.
meter_command C0.3
wait_for '^Notify id=1 replaces=1 .*urgency=2' "$record" 40 || fail "no notification of the second onset"
check "before it is chosen the other window is over the panel" on_top "$holder"
dbus-send --session --print-reply --dest=org.freedesktop.Notifications \
    /org/freedesktop/Notifications org.pelmar.Test.Choose uint32:1 >/dev/null ||
    fail "the service could not be made to choose the notification"
# Without a window manager the server takes the panel's raise, and leaves the focus where
# the last request with a later time put it: only the stacking order is the panel's to set.
for _ in $(seq 30); do
    on_top "$panel_window" && break
    sleep 0.1
done
check "chosen: the panel is in front" on_top "$panel_window"

# Away again, the end is told anew, and the exit closes it.
look_elsewhere
meter_command C1000
wait_for '^Notify id=2 replaces=0 .*urgency=1' "$record" 40 || fail "no notification of the second end"
stop_panel "$work/away.log"
check "the exit closed what was left" [ "$(tail -n1 "$record")" = "Close id=2" ]
check "four notifications in all" [ "$(notify_lines Notify)" -eq 4 ]

[ "$failures" -eq 0 ] || { sed 's/^/  service: /' "$record"; exit 1; }
echo "ok: $(notify_lines Notify) notifications, $(notify_lines Close) closed, none without a service or with the panel in front"

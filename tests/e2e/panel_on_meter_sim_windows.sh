#!/usr/bin/env bash
# End to end on Windows' terms: pelmar.exe under Wine, on an X server of its own, against the
# meter stand-in mounted in a temporary folder and mapped as the removable drive E: of a Wine
# prefix made for this run. Checks from the stand-in's command log that the panel probes,
# switches the link on and polls about once a second, that Escape ends it through the exit
# action; then, with no meter, that the message box "pelmar" comes up and Return ends the
# program. Runs in a private mount namespace where it can, so no other panel on this machine
# sees the stand-in.
# Usage: panel_on_meter_sim_windows.sh PELMAR_EXE METER_SIM [SCREENSHOT.png]
#   PELMAR_WINE_LOGPIXELS=DPI runs the panel at that DPI.
# Exit 77 (skipped) where FUSE, Wine, Xvfb or xdotool is missing.
set -uo pipefail
lib=$(dirname "${BASH_SOURCE[0]}")/../lib
# shellcheck source=../lib/meter_sim_mount.sh
source "$lib/meter_sim_mount.sh"
# shellcheck source=../lib/command_log.sh
source "$lib/command_log.sh"
# shellcheck source=../lib/wine_display.sh
source "$lib/wine_display.sh"

exe=$1
sim=$2
shot=${3:-}
skip() { echo "SKIP: $*"; exit 77; }

[ -e /dev/fuse ] || skip "no /dev/fuse"
for tool in fusermount3 wine wineserver Xvfb xdotool; do
    command -v "$tool" >/dev/null || skip "$tool is not installed"
done
if [ -z "${PELMAR_E2E_PRIVATE:-}" ] && unshare -m --propagation private true 2>/dev/null; then
    PELMAR_E2E_PRIVATE=1 exec unshare -m --propagation private "$0" "$@"
fi

wine_meter_rig pelmar-e2e-win
log=$work/commands.log
fail() {
    echo "FAIL: $*"
    [ -f "$log" ] && sed 's/^/  log: /' "$log"
    [ -f "$work/panel.out" ] && sed 's/^/  wine: /' "$work/panel.out" | tail -20
    exit 1
}

start_xvfb "$work" || exit 1

new_wine_prefix "$WINEPREFIX" || exit 1
# PELMAR_WINE_LOGPIXELS=144: the run at that DPI (150 %), as for the screenshot in docs/.
if [ -n "${PELMAR_WINE_LOGPIXELS:-}" ]; then
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD \
        /d "$PELMAR_WINE_LOGPIXELS" /f >/dev/null 2>&1 || fail "reg add LogPixels"
fi
# The prefix: E: is the stand-in's folder, typed as a removable disk.
wine_meter_drive || exit 1

# An identity unlike the stand-in's defaults, so the title cannot match by accident.
mount_meter_sim "$sim" "$mnt" "$work/sim.out" --log "$log" --kind 6 --serial 4321 \
    --made 21-03-09 --firmware 3.1a

# Waits up to five seconds for the program to end; its exit status in $ended.
wait_end() {
    for _ in $(seq 50); do
        kill -0 "$panel_pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$panel_pid" 2>/dev/null && return 1
    wait "$panel_pid"
    ended=$?
    panel_pid=
}

title="KVELTA-6 Номер 4321 Изготовлен  09/03/21 Версия ПО 3.1a"
started=$(date +%s.%N)
wine "$exe" >"$work/panel.out" 2>&1 &
panel_pid=$!
panel=$(find_window "^${title}\$" 300 "$panel_pid") || fail "no panel titled '$title' came up"
shown=$(date +%s.%N)

wait_polled "$log" "$panel_pid" || fail "fewer than five polls after l1 in 15 s"
[ -n "$shot" ] && import -window root "$shot"
xdotool windowfocus --sync "$panel" 2>/dev/null
xdotool key --clearmodifiers Escape
wait_end || fail "pelmar.exe did not end on Escape"
[ "$ended" -eq 0 ] || fail "pelmar.exe ended with $ended after Escape, expected 0"

check_polled_session "$log"

# No meter: the stand-in is gone from E:, the message box comes up, Return ends the program.
kill "$sim_pid" 2>/dev/null
wait "$sim_pid" 2>/dev/null
sim_pid=
mountpoint -q "$mnt" && fusermount3 -u "$mnt"
lines=$(wc -l <"$log")
wine "$exe" >"$work/panel.out" 2>&1 &
panel_pid=$!
box=$(find_window '^pelmar$' 300 "$panel_pid") ||
    fail "no message box titled 'pelmar' came up without a meter"
press_return_until_ended "$box" "$panel_pid"
wait_end || fail "pelmar.exe did not end on Return in the message box"
[ "$ended" -ne 0 ] || fail "pelmar.exe ended with 0 without a meter"
[ "$(wc -l <"$log")" -eq "$lines" ] || fail "commands were logged while no meter was mounted"

printf 'ok: %d polls after l1, left with %s; panel shown %.1f s after start; no meter: box, exit %d\n' \
    "${#polls[@]}" "$exit_commands" "$(awk -v a="$started" -v b="$shown" 'BEGIN { print b - a }')" \
    "$ended"

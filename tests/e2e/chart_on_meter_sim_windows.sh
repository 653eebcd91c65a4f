#!/usr/bin/env bash
# The chart of pelmar.exe under Wine, on an X server of its own, against the meter stand-in
# mapped as the removable drive E: of a Wine prefix made for this run: F2 opens "График", the
# wheel zooms it about the mouse and the pointer puts the cursor on; Ctrl+S brings up the
# system's save dialog, and the name typed there becomes a PNG of the chart that ImageMagick
# reads back. Runs in a private mount namespace where it can.
# Usage: chart_on_meter_sim_windows.sh PELMAR_EXE METER_SIM [SECONDS [SCREENSHOT.png]]
#   SECONDS of the session before the chart opens (8); SCREENSHOT: the chart window, zoomed
#   with the cursor on, as docs/images/chart-win32.png was taken (with 240 seconds).
# Exit 77 (skipped) where FUSE, Wine, Xvfb, xdotool or ImageMagick is missing.
set -uo pipefail
lib=$(dirname "${BASH_SOURCE[0]}")/../lib
# shellcheck source=../lib/meter_sim_mount.sh
source "$lib/meter_sim_mount.sh"
# shellcheck source=../lib/wine_display.sh
source "$lib/wine_display.sh"

exe=$1
sim=$2
seconds=${3:-8}
shot=${4:-}
skip() { echo "SKIP: $*"; exit 77; }

[ -e /dev/fuse ] || skip "no /dev/fuse"
for tool in fusermount3 wine wineserver Xvfb xdotool import identify; do
    command -v "$tool" >/dev/null || skip "$tool is not installed"
done
if [ -z "${PELMAR_E2E_PRIVATE:-}" ] && unshare -m --propagation private true 2>/dev/null; then
    PELMAR_E2E_PRIVATE=1 exec unshare -m --propagation private "$0" "$@"
fi

wine_meter_rig pelmar-e2e-chart
fail() {
    echo "FAIL: $*"
    [ -f "$work/panel.out" ] && sed 's/^/  wine: /' "$work/panel.out" | tail -20
    exit 1
}
start_xvfb "$work" || exit 1
new_wine_prefix "$WINEPREFIX" || exit 1
wine_meter_drive || exit 1

# A source that drives the reading into alarm halfway through the session.
mount_meter_sim "$sim" "$mnt" "$work/sim.out" --kind 6 --serial 4321 \
    --source "3:$((seconds / 2))"

wine "$exe" >"$work/panel.out" 2>&1 &
panel_pid=$!
panel=$(find_window '^KVELTA-6 ' 300 "$panel_pid") || fail "no panel came up"
sleep "$seconds"
xdotool windowfocus --sync "$panel" 2>/dev/null
xdotool key --clearmodifiers F2
chart=$(find_window '^График$' 100 "$panel_pid") || fail "F2 opened no chart"
sleep 1
# The window's left half, a little below its controls: the plot.
eval "$(xdotool getwindowgeometry --shell "$chart")"
x=$((X + WIDTH * 3 / 5))
y=$((Y + HEIGHT / 2))
xdotool mousemove --sync "$x" "$y"
xdotool click 4 click 4 click 4
xdotool mousemove --sync $((x + 1)) "$y"
sleep 1
[ -n "$shot" ] && import -window "$chart" "$shot"

# The system's save dialog, its name typed over the one proposed.
xdotool windowfocus --sync "$chart" 2>/dev/null
xdotool key --clearmodifiers ctrl+s
dialog=$(find_window '^Сохранить рисунок$' 100 "$panel_pid") || fail "Ctrl+S brought up no save dialog"
sleep 1
picture=$work/chart.png
xdotool windowfocus --sync "$dialog" 2>/dev/null
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 20 "Z:${picture//\//\\}"
xdotool key --clearmodifiers Return
for _ in $(seq 50); do
    [ -s "$picture" ] && break
    sleep 0.1
done
[ -s "$picture" ] || fail "no picture at $picture"
size=$(identify -format '%m %w %h' "$picture" 2>&1) || fail "ImageMagick cannot read the picture: $size"
read -r format width height <<<"$size"
[ "$format" = PNG ] || fail "the picture is $format, not PNG"
[ "$width" -gt 200 ] && [ "$height" -gt 100 ] || fail "the picture is only $width x $height"
printf 'ok: chart opened, zoomed and saved as a %s x %s PNG through the save dialog\n' "$width" "$height"

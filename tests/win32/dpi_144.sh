#!/usr/bin/env bash
# The Win32 panel at 144 DPI (150 %) on a screen 1280 x 1024: the window tests that look at
# its fonts and its place, and at the chart's fonts and the menu's items beside them, run in a Wine prefix of their own whose LogPixels is 144, on an X
# server of their own. Grown 1.5 times, the panel no longer fits that screen. Only this
# prefix's server and X server are ended.
#   dpi_144.sh TEST.exe
# Exit 77 (skipped) where Wine or Xvfb is missing.
set -uo pipefail
# shellcheck source=../lib/wine_display.sh
source "$(dirname "${BASH_SOURCE[0]}")/../lib/wine_display.sh"
program=$1
for tool in wine wineserver Xvfb; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/pelmar-dpi.XXXXXX")
x_pid=
cleanup() {
    end_wine_prefix
    [ -n "$x_pid" ] && kill "$x_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

start_xvfb "$work" || exit 1
new_wine_prefix "$work/prefix" || exit 1
for key in 'HKCU\Control Panel\Desktop' \
           'HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts'; do
    wine reg add "$key" /v LogPixels /t REG_DWORD /d 144 /f >/dev/null 2>&1 ||
        { echo "FAIL: reg add $key LogPixels"; exit 1; }
done
# The DPI is read when the server starts.
wineserver -k 2>/dev/null
wineserver -w

PELMAR_EXPECT_DPI=144 wine "$program" \
    --gtest_filter='Win32PanelWindow.ConnectLeavesThePanelFilledAndShownCentred:Win32PanelWindow.FontsGrowWithTheDialogAndThePanelOpensInsideTheWorkArea:Win32ChartWindow.TextsAreThePanelsSizeAndFitTheirButtons:Win32PanelMenu.ContextItemsAreOwnerDrawnKeepTheirTextAndAreMeasuredFromThePanelsFont' \
    >"$work/out" 2>&1
status=$?
cat "$work/out"
# All ran: a filter that matched nothing would pass as well.
grep -q 'PASSED.* 4 tests' "$work/out" || { echo "FAIL: the four tests did not all pass"; exit 1; }
exit "$status"

#!/usr/bin/env bash
# The alarm's icon in Wine's own notification area: the shell tests of the window tests, run
# in a Wine prefix of their own on an X server of their own (the build tree's prefix has no
# display, so no notification area). Only this prefix's server and X server are ended.
#   tray_on_wine_shell.sh TEST.exe
# Exit 77 (skipped) where Wine or Xvfb is missing.
set -uo pipefail
# shellcheck source=../lib/wine_display.sh
source "$(dirname "${BASH_SOURCE[0]}")/../lib/wine_display.sh"
program=$1
for tool in wine wineserver Xvfb; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/pelmar-tray.XXXXXX")
x_pid=
cleanup() {
    end_wine_prefix
    [ -n "$x_pid" ] && kill "$x_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

start_xvfb "$work" || exit 1
new_wine_prefix "$work/prefix" || exit 1
wine "$program" --gtest_filter='TrayNotifierOnTheShell.*' >"$work/out" 2>&1
status=$?
cat "$work/out"
# It ran and was not skipped: a Wine without a notification area would pass as well.
grep -q 'PASSED.* 1 test' "$work/out" && ! grep -q 'SKIPPED' "$work/out" ||
    { echo "FAIL: the shell test did not run to its end"; exit 1; }
exit "$status"

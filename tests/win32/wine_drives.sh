#!/bin/sh
# Runs the Win32 drive tests on real Wine drives, in a Wine prefix of their own in a
# temporary folder: R: a removable drive (the meter's kind), F: fixed, O: optical, N: remote,
# each over its own folder, Q: unmapped. Only this prefix's server is ended.
#   wine_drives.sh TEST.exe WINE WINESERVER [gtest arguments...]
set -eu
program=$1 wine=$2 wineserver=$3
shift 3

work=$(mktemp -d "${TMPDIR:-/tmp}/pelmar-wine-drives.XXXXXX")
export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEARCH=win64
# Wine's server folder, which it leaves behind, goes with the run's folder.
export TMPDIR="$work/tmp"
mkdir "$TMPDIR"
# No winemenubuilder: it writes into the real home folder.
export WINEDLLOVERRIDES='mscoree,mshtml=;winemenubuilder.exe=d'
finish() {
  "$wineserver" -k 2>/dev/null || true
  "$wineserver" -w 2>/dev/null || true
  rm -rf "$work"
}
trap finish EXIT
trap 'exit 1' INT TERM

"$wine" wineboot --init >/dev/null 2>&1
"$wineserver" -w

for drive in r f o n; do
  mkdir "$work/$drive"
  ln -s "$work/$drive" "$WINEPREFIX/dosdevices/$drive:"
done
# A drive's kind comes from the prefix's registry; F: stays the default, a fixed disk.
for kind in r:floppy o:cdrom n:network; do
  "$wine" reg add 'HKLM\Software\Wine\Drives' /v "${kind%%:*}:" /d "${kind#*:}" /f >/dev/null
done
# The drive table is read when the server starts.
"$wineserver" -k
"$wineserver" -w

"$wine" "$program" "$@"

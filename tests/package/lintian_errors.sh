#!/usr/bin/env bash
# lintian on the package made by build_deb.sh: every tag is shown, an error fails.
# Usage: lintian_errors.sh DEB_DIR
set -uo pipefail
deb=$(ls "$1"/*.deb) || { echo "FAIL: no package in $1"; exit 1; }
report=$(lintian --info --display-info --allow-root "$deb" 2>&1)
status=$?
echo "$report"
grep -q '^E: ' <<<"$report" && { echo "FAIL: lintian reports errors"; exit 1; }
[ "$status" -le 1 ] || { echo "FAIL: lintian exited with $status"; exit 1; }
echo "ok: no lintian error on $(basename "$deb")"

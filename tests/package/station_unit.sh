#!/usr/bin/env bash
# The station's systemd unit as systemd itself judges it, without a running systemd: verify
# finds nothing to say (the program's path pointed at the built one), the security analysis
# rates its exposure at most 3.0 ("OK"), and it runs as a user of its own, not root.
# Usage: station_unit.sh UNIT_FILE PELMAR. Exit 77 (skipped) without systemd-analyze.
set -uo pipefail
unit=$1
pelmar=$2
command -v systemd-analyze >/dev/null || { echo "SKIP: systemd-analyze is not installed"; exit 77; }
work=$(mktemp -d "${TMPDIR:-/tmp}/pelmar-unit.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# The installed program is not there in a build tree: the built one stands in for it.
sed "s|^ExecStart=/usr/bin/pelmar |ExecStart=$pelmar |" "$unit" >"$work/pelmar-station.service"
grep -q "^ExecStart=$pelmar " "$work/pelmar-station.service" || fail "no ExecStart=/usr/bin/pelmar"
systemd-analyze verify --man=no "$work/pelmar-station.service" >"$work/verify.out" 2>&1
status=$?
[ "$status" -eq 0 ] || fail "verify ended with $status"
[ -s "$work/verify.out" ] && fail "verify has something to say: $(cat "$work/verify.out")"

systemd-analyze security --offline=true --no-pager "$unit" >"$work/security.out" 2>&1
overall=$(sed -n 's/.*Overall exposure level for [^:]*: \([0-9.]*\) \([A-Z]*\).*/\1 \2/p' "$work/security.out")
[ -n "$overall" ] || fail "no rating: $(tail -n 3 "$work/security.out")"
read -r level word <<<"$overall"
awk -v l="${level:-99}" 'BEGIN { exit !(l <= 3.0) }' || fail "exposure $overall, expected at most 3.0"
[ "${word:-}" = "OK" ] || fail "rated '${word:-}', expected OK"
grep -q "✓ User=/DynamicUser=" "$work/security.out" || fail "the station runs as root"
grep -q "^ProtectHome=yes" "$unit" || fail "the home folders are open to it"

[ "$failures" -eq 0 ] || exit 1
echo "ok: verify has nothing to say; exposure $overall"

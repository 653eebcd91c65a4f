#!/usr/bin/env bash
# install-deps' wait for the package manager's lock, on a lock file of our own: a free lock
# passes at once and silently, a held one is waited for with one line, a lock held past the
# limit fails with a message.
# Usage: package_lock.sh SCRIPTS_DIR
set -uo pipefail
# shellcheck source=../../scripts/apt-lock.sh
source "$1/apt-lock.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/pelmar-lock.XXXXXX")
holder=
trap '[ -n "$holder" ] && kill "$holder" 2>/dev/null; rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

package_locks=("$work/lock-frontend" "$work/lock")
touch "${package_locks[@]}"

# hold SECONDS: a lock on the second file, as another package manager would hold it.
hold() {
    flock "${package_locks[1]}" sh -c 'echo held >"$1"; sleep "$2"' sh "$work/held" "$1" &
    holder=$!
    for _ in $(seq 50); do [ -s "$work/held" ] && return; sleep 0.1; done
    fail "could not take the test lock"
}

wait_for_package_lock 5 >"$work/free.out" 2>&1 || fail "a free lock was not passed"
[ -s "$work/free.out" ] && fail "a free lock printed: $(cat "$work/free.out")"

hold 2
wait_for_package_lock 30 >"$work/held.out" 2>&1 || fail "a lock released after 2 s was not waited for"
kill -0 "$holder" 2>/dev/null && fail "the wait ended while the lock was still held"
[ "$(wc -l <"$work/held.out")" -eq 1 ] || fail "waiting printed $(wc -l <"$work/held.out") lines"
grep -q "waiting up to 30 s" "$work/held.out" || fail "no line says it waits: $(cat "$work/held.out")"
wait "$holder" 2>/dev/null
holder=

rm -f "$work/held"
hold 4
wait_for_package_lock 1 >"$work/stuck.out" 2>&1 && fail "a lock held past the limit was passed"
grep -q "still held after 1 s" "$work/stuck.out" || fail "no message after the limit: $(cat "$work/stuck.out")"

[ "$failures" -eq 0 ] || exit 1
echo "ok: free, released after 2 s, held past the limit"

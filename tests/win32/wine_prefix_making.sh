#!/usr/bin/env bash
# The build's Wine wrapper makes its prefix again when a making fails: each step of the making
# is failed once on purpose (PELMAR_WINE_RUN_FAIL_ONCE), after it ran, in a prefix of its own;
# the program still runs, the log beside the prefix says which step failed and that the second
# try made it, and no server of the half-made prefix is left running. A wrapper given one try
# fails instead, saying "cannot make" with the log's last lines, and ends its server too.
# Usage: wine_prefix_making.sh STEP=WRAPPER... ONCE_WRAPPER
#   each WRAPPER made from cmake/wine_run.sh.in over a prefix of its own; ONCE_WRAPPER with
#   one try, its reg step failed.
# Exit 77 (skipped) where Wine is missing.
set -uo pipefail
command -v wine >/dev/null || { echo "SKIP: wine is not installed"; exit 77; }

cases=("${@:1:$#-1}")
once=${*: -1}
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# The prefix a wrapper was made over, as it exports it.
prefix_of() { sed -n "s/^export WINEPREFIX='\(.*\)'$/\1/p" "$1"; }
# Servers still running from a prefix that was removed: their folder under TMPDIR is gone.
# Prints their pids.
servers_of_removed() {
    find /proc -mindepth 2 -maxdepth 2 -name cwd -lname "$1.tmp/* (deleted)" 2>/dev/null |
        cut -d/ -f3
}
# Ends the wrapper's prefix's server (only that one, and one of it left over a removed
# prefix, by its pid) and removes what the prefix left.
forget() {
    local prefix pid
    prefix=$(prefix_of "$1")
    [ -n "$prefix" ] || return 0
    for pid in $(servers_of_removed "$prefix"); do kill "$pid" 2>/dev/null; done
    if [ -d "$prefix" ]; then
        WINEPREFIX=$prefix TMPDIR=$prefix.tmp wineserver -k 2>/dev/null
        WINEPREFIX=$prefix TMPDIR=$prefix.tmp wineserver -w 2>/dev/null
    fi
    rm -rf "$prefix" "$prefix.tmp" "$prefix.log" "$prefix.lock" "$prefix".{out,err,status}
}
cleanup() {
    for entry in "${cases[@]}"; do forget "${entry#*=}"; done
    forget "$once"
}
trap cleanup EXIT
cleanup

# Each case makes its prefix twice; the cases run side by side.
for entry in "${cases[@]}" "reg=$once"; do
    wrapper=${entry#*=}
    prefix=$(prefix_of "$wrapper")
    (
        PELMAR_WINE_RUN_FAIL_ONCE=${entry%%=*} "$wrapper" cmd /c echo made \
            >"$prefix.out" 2>"$prefix.err" </dev/null
        echo $? >"$prefix.status"
    ) &
done
wait

for entry in "${cases[@]}"; do
    step=${entry%%=*}
    prefix=$(prefix_of "${entry#*=}")
    log=$prefix.log
    [ "$(cat "$prefix.status")" = 0 ] && grep -q '^made' "$prefix.out" ||
        fail "$step failed once: the program did not run: $(tail -n 5 "$prefix.err")"
    grep -qxF "wine-run: $step failed on purpose (PELMAR_WINE_RUN_FAIL_ONCE)" "$log" ||
        fail "$step failed once: the log does not say why: $(grep '^wine-run:' "$log")"
    grep -qxF 'wine-run: try 1 of 3 failed' "$log" || fail "$step failed once: no failed try in the log"
    grep -qE '^wine-run: try 2: wineserver-wait ended with status 0 ' "$log" ||
        fail "$step failed once: the second try did not make the prefix"
    grep -q '^wine-run: try 3' "$log" && fail "$step failed once: a third try was made"
    [ -s "$prefix/user.reg" ] && [ -f "$prefix/.pelmar-ready-headless" ] ||
        fail "$step failed once: the prefix is not made"
    left=$(servers_of_removed "$prefix")
    [ -z "$left" ] || fail "$step failed once: the half-made prefix's server still runs: $left"
done

prefix=$(prefix_of "$once")
[ "$(cat "$prefix.status")" = 1 ] || fail "one try, failed: exit status $(cat "$prefix.status")"
grep -q '^made' "$prefix.out" && fail "one try, failed: the program ran all the same"
grep -qxF "wine-run: cannot make $prefix; the last lines of $prefix.log:" "$prefix.err" ||
    fail "one try, failed: no 'cannot make' on stderr: $(head -n 3 "$prefix.err")"
grep -qxF 'wine-run: reg failed on purpose (PELMAR_WINE_RUN_FAIL_ONCE)' "$prefix.err" ||
    fail "one try, failed: the log's last lines on stderr do not say why"
[ -f "$prefix/.pelmar-ready-headless" ] && fail "one try, failed: the prefix is marked made"
[ -n "$(find /proc -mindepth 2 -maxdepth 2 -name cwd -lname "$prefix.tmp/*" 2>/dev/null)" ] &&
    fail "one try, failed: its server still runs"

[ "$failures" -eq 0 ] || exit 1
echo "ok: each step failed once, made on the second try, the reason in the log;" \
    "one try failed with 'cannot make' and the log's last lines"

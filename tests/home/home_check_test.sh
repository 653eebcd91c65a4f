#!/usr/bin/env bash
# The home folder's check on a home of its own: a file a test leaves fails it, and so does a
# Wine menu entry for a prefix in the run's temporary folder; a menu entry another run's
# prefix made is left out; a cache is the machine's. Usage: home_check_test.sh CHECK_SCRIPT
set -uo pipefail
check=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/pelmar-home-check.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# case NAME WANT SETUP: a fresh home, a snapshot, SETUP run in it, then the comparison, whose
# status must be WANT (0 unchanged, 1 changed).
case_of() {
    local name=$1 want=$2 setup=$3
    local home=$work/$name/home run=$work/$name/run
    mkdir -p "$home/.config" "$home/.local/share" "$run"
    echo kept >"$home/.config/kept"
    HOME=$home XDG_CONFIG_HOME= XDG_DATA_HOME= "$check" snapshot "$work/$name/state" / / "$run" >/dev/null
    (cd "$home" && RUN=$run eval "$setup")
    HOME=$home XDG_CONFIG_HOME= XDG_DATA_HOME= "$check" compare "$work/$name/state" / / "$run" >"$work/$name.out"
    local got=$?
    [ "$got" -eq "$want" ] || fail "$name: status $got, expected $want: $(cat "$work/$name.out")"
}
entry='mkdir -p .local/share/applications/wine/Programs .local/share/icons/hicolor/32x32/apps;
  printf "Exec=env WINEPREFIX=\"%s/prefix\" wine x.lnk\n" "$PREFIX_ROOT" >.local/share/applications/wine/Programs/pelmar.desktop;
  echo png >.local/share/icons/hicolor/32x32/apps/AB12_pelmar.0.png'
case_of untouched 0 'true'
case_of cache 0 'mkdir -p .cache/fontconfig && echo x >.cache/fontconfig/cache'
case_of new_file 1 'echo x >.config/pelmar.conf'
case_of changed_file 1 'sleep 0.01; echo changed >.config/kept'
case_of removed_file 1 'rm .config/kept'
case_of new_top_folder 1 'mkdir .wine'
case_of this_runs_wine_entry 1 "PREFIX_ROOT=\$RUN/pelmar-msi.abc; $entry"
case_of another_runs_wine_entry 0 "PREFIX_ROOT=/elsewhere/pelmar-msi.abc; $entry"
case_of another_runs_entry_and_a_file 1 "PREFIX_ROOT=/elsewhere/pelmar-msi.abc; $entry; echo x >.config/left"

[ "$failures" -eq 0 ] || exit 1
echo "ok: the check tells a test's leftovers from the machine's and another run's"

#!/usr/bin/env bash
# The Windows installer under Wine, in a prefix of this test's own: msiexec installs it
# silently, the program lands under Program Files with a Start-menu shortcut that starts it
# and shows its icon; the installed program answers --version and --help in a message box
# (exit 0) and refuses anything else (exit 2); then the installed program, not the build
# tree's, runs the end-to-end test against meter-sim.
# Usage: msi_installed.sh MSI BUILT_EXE PANEL_ON_METER_SIM_WINDOWS METER_SIM
# Exit 77 (skipped) where Wine, Xvfb or xdotool is missing.
set -uo pipefail
# shellcheck source=../lib/wine_display.sh
source "$(dirname "${BASH_SOURCE[0]}")/../lib/wine_display.sh"

msi=$1
built=$2
e2e=$3
sim=$4
skip() { echo "SKIP: $*"; exit 77; }
for tool in wine wineserver Xvfb xdotool; do
    command -v "$tool" >/dev/null || skip "$tool is not installed"
done

work=$(mktemp -d "${TMPDIR:-/tmp}/pelmar-msi.XXXXXX")
export WINEPREFIX=$work/prefix
x_pid=
box_pid=
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
cleanup() {
    [ -n "$box_pid" ] && kill "$box_pid" 2>/dev/null
    # Only this prefix's server: every other Wine on the machine keeps running.
    end_wine_prefix
    [ -n "$x_pid" ] && kill "$x_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

start_xvfb "$work" || exit 1
new_wine_prefix "$WINEPREFIX" || exit 1

wine msiexec /i "$(winepath -w "$msi" 2>/dev/null)" /qn >"$work/msiexec.out" 2>&1
status=$?
wineserver -w
[ "$status" -eq 0 ] || { echo "FAIL: msiexec /qn ended with $status: $(cat "$work/msiexec.out")"; exit 1; }

installed="$WINEPREFIX/drive_c/Program Files/pelmar/pelmar.exe"
[ -f "$installed" ] || { echo "FAIL: nothing installed at C:\\Program Files\\pelmar\\pelmar.exe"; exit 1; }
cmp -s "$installed" "$built" || fail "the installed pelmar.exe is not the one built"
mapfile -t links < <(find "$WINEPREFIX/drive_c" -path '*/Start Menu/Programs/pelmar.lnk')
if [ "${#links[@]}" -ne 1 ]; then
    fail "${#links[@]} Start-menu shortcuts named pelmar.lnk, expected one"
else
    strings -a "${links[0]}" | grep -qxF 'C:\Program Files\pelmar\pelmar.exe' ||
        fail "the shortcut does not start C:\\Program Files\\pelmar\\pelmar.exe"
    icon=$(strings -a -el "${links[0]}" | grep -E '^.?C:\\windows\\Installer\\.*\\pelmar\.ico$' | sed 's/^[^C]*//')
    [ -n "$icon" ] || fail "the shortcut shows no pelmar.ico"
    [ -n "$icon" ] && { [ -s "$(winepath -u "$icon" 2>/dev/null)" ] || fail "the shortcut's icon $icon is not there"; }
fi

# box_answer NAME STATUS ARGS...: the installed program shows a box captioned "pelmar";
# Return closes it and the program ends with STATUS. $rules, when set, are its logging
# rules (under the name Wine passes on).
rules=
box_answer() {
    local name=$1 want=$2 id=
    shift 2
    env ${rules:+PELMAR_LOGGING_RULES="$rules"} wine "$installed" "$@" >"$work/$name.out" 2>&1 &
    box_pid=$!
    if id=$(find_window '^pelmar$' 300 "$box_pid"); then
        press_return_until_ended "$id" "$box_pid"
    else
        fail "$name: no message box came up"
    fi
    if kill -0 "$box_pid" 2>/dev/null; then
        fail "$name: the program did not end"
        kill "$box_pid" 2>/dev/null
    fi
    wait "$box_pid"
    local got=$?
    box_pid=
    [ "$got" -eq "$want" ] || fail "$name: exit status $got, expected $want"
}
box_answer version 0 --version
box_answer help 0 --help
box_answer refused 2 --colour=red
# No meter in this prefix: "Прибор не найден", status 3, and with the rules on, the scan told
# on stderr.
rules="pelmar.*=true"
box_answer not_found 3
rules=
# The C runtime writes Windows line ends.
tr -d '\r' <"$work/not_found.out" >"$work/not_found.lines"
grep -qx "pelmar.drives: no meter answered on D: to Z:" "$work/not_found.lines" ||
    fail "no diagnostics without a meter: $(cat "$work/not_found.out")"
grep -qxE "pelmar\.drives: [D-Z]: passed over: not removable \(fixed\)" "$work/not_found.lines" ||
    fail "the fixed drive Z: was not told as passed over: $(cat "$work/not_found.out")"
grep -q "^pelmar\." "$work/version.out" && fail "diagnostics without logging rules"

wineserver -k 2>/dev/null
wineserver -w
[ "$failures" -eq 0 ] || exit 1
echo "ok: installed silently with its shortcut and icon; --version, --help, a refusal and no meter answered"

# The installed program against the stand-in, as the build tree's is tested.
bash "$e2e" "$installed" "$sim"

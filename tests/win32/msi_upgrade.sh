#!/usr/bin/env bash
# The Windows installer's upgrades under Wine, in a prefix of this test's own: the build's
# installer (0.1.0) installed, then one built from the same source numbered 0.1.1 over it
# leaves one "pelmar" in the system's list of programs, the newer one; the older installer
# and another build of the same version are then refused with the installer's message
# (status 1603) and change nothing, while the very installer run again over what it installed
# is the product's maintenance: status 0, nothing changed. The entry offers no Modify and names the help and about addresses; the
# icon it keeps has every size. Uninstalling leaves nothing of pelmar behind.
# Usage: msi_upgrade.sh MSI STAGE WIXL HOMEPAGE
#   STAGE: the folder the build's installer was made in (its pelmar.wxs, pelmar.exe, pelmar.ico)
# Exit 77 (skipped) where Wine, Xvfb or icoutils is missing.
set -uo pipefail
# shellcheck source=../lib/wine_display.sh
source "$(dirname "${BASH_SOURCE[0]}")/../lib/wine_display.sh"

msi=$1
stage=$2
wixl=$3
homepage=$4
skip() { echo "SKIP: $*"; exit 77; }
for tool in wine wineserver Xvfb icotool msiinfo; do
    command -v "$tool" >/dev/null || skip "$tool is not installed"
done

work=$(mktemp -d "${TMPDIR:-/tmp}/pelmar-msi-upgrade.XXXXXX")
x_pid=
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
cleanup() {
    end_wine_prefix
    [ -n "$x_pid" ] && kill "$x_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# installer NAME VERSION: the staged source built as VERSION, with a product code of its own.
installer() {
    mkdir -p "$work/$1"
    cp "$stage/pelmar.wxs" "$stage/pelmar.exe" "$stage/pelmar.ico" "$work/$1/"
    (cd "$work/$1" && "$wixl" --arch x64 -D Version="$2" -o "$work/$1.msi" pelmar.wxs) \
        >"$work/$1.wixl" 2>&1 || { echo "FAIL: wixl for $2: $(cat "$work/$1.wixl")"; exit 1; }
}
installer newer 0.1.1
installer newer_again 0.1.1

start_xvfb "$work" || exit 1
new_wine_prefix "$work/prefix" || exit 1

# msiexec_run NAME ARGS...: msiexec silently with a log; its exit status in $status.
msiexec_run() {
    local name=$1
    shift
    wine msiexec "$@" /qn /l*v "$(winepath -w "$work/$name.log" 2>/dev/null)" >"$work/$name.out" 2>&1
    status=$?
    wineserver -w
}
# The programs list's entries named pelmar, one line each: KEY VERSION.
uninstall='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
entries() {
    wine reg query "$uninstall" /s 2>/dev/null | tr -d '\r' | awk '
        /^HKEY_/ { key = $0; name = ""; version = "" }
        $1 == "DisplayName" { name = $3 }
        $1 == "DisplayVersion" { version = $3 }
        name == "pelmar" && version != "" && !seen[key]++ { print key, version }'
}
value_of() {  # value_of KEY NAME
    wine reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' | awk -v n="$2" '$1 == n { print $3 }'
}
# refused_by_condition LOG: the run found the installed pelmar as the same or newer and its
# launch condition failed (an action that succeeded ends with return value 1).
refused_by_condition() {
    grep -qE '^Property\(S\): PELMAR_SAME_OR_NEWER = \{' "$1" &&
        grep -E 'Action ended .*: LaunchConditions\. Return value' "$1" | grep -qv 'Return value 1\.'
}
# log_gist LOG: the lines of an installer's log that tell why a run ended as it did.
log_gist() {
    tr -d '\r' <"$1" | grep -E 'PELMAR_SAME_OR_NEWER|Installed =|LaunchConditions|Return value [^1]|rror' |
        head -n 20 | sed 's/^/  /'
}
# Wine's installer logs no launch condition's text: the message is read from the installer.
refusal="This version of pelmar or a newer one is already installed. To install this one, first remove pelmar under Apps."
for name in "$msi" "$work/newer.msi"; do
    msiinfo export "$name" LaunchCondition 2>/dev/null | tr -d '\r' |
        grep -qxF "Installed OR NOT PELMAR_SAME_OR_NEWER	$refusal" ||
        fail "$name does not refuse the same or a newer version with its message"
done
program="$WINEPREFIX/drive_c/Program Files/pelmar/pelmar.exe"

msiexec_run older /i "$(winepath -w "$msi" 2>/dev/null)"
[ "$status" -eq 0 ] || { echo "FAIL: installing $msi ended with $status: $(tail -5 "$work/older.out")"; exit 1; }
mapfile -t listed < <(entries)
[ "${#listed[@]}" -eq 1 ] && [ "${listed[0]##* }" = 0.1.0 ] ||
    fail "after 0.1.0, the programs list holds: ${listed[*]:-nothing}"

# The very installer again: Windows Installer's maintenance of the product it installed, not
# refused and changing nothing (one entry, the same program, one shortcut), status 0.
msiexec_run again /i "$(winepath -w "$msi" 2>/dev/null)"
[ "$status" -eq 0 ] || fail "the same installer again ended with $status"
grep -qE '^Property\(S\): Installed = 1' "$work/again.log" ||
    fail "the same installer again did not find its product installed"
mapfile -t listed < <(entries)
[ "${#listed[@]}" -eq 1 ] && [ "${listed[0]##* }" = 0.1.0 ] ||
    fail "after the same installer again, the programs list holds: ${listed[*]:-nothing}"
[ -f "$program" ] && cmp -s "$program" "$stage/pelmar.exe" ||
    fail "no pelmar.exe after the same installer again"
mapfile -t links < <(find "$WINEPREFIX/drive_c" -path '*/Start Menu/Programs/pelmar.lnk')
[ "${#links[@]}" -eq 1 ] || fail "${#links[@]} Start-menu shortcuts after the same installer again"

msiexec_run newer /i "$(winepath -w "$work/newer.msi" 2>/dev/null)"
[ "$status" -eq 0 ] || fail "installing 0.1.1 over 0.1.0 ended with $status"
mapfile -t listed < <(entries)
if [ "${#listed[@]}" -eq 1 ] && [ "${listed[0]##* }" = 0.1.1 ]; then
    key=${listed[0]% *}
    [ "$(value_of "$key" NoModify)" = 0x1 ] || fail "the entry offers Modify"
    [ "$(value_of "$key" HelpLink)" = "$homepage" ] || fail "help address: '$(value_of "$key" HelpLink)'"
    [ "$(value_of "$key" URLInfoAbout)" = "$homepage" ] || fail "about address: '$(value_of "$key" URLInfoAbout)'"
    code=${key##*\\}
    icon="$WINEPREFIX/drive_c/windows/Installer/$code/pelmar.ico"
    sizes=$(icotool -l "$icon" 2>/dev/null | sed -n 's/.*--width=\([0-9]*\).*/\1/p' | sort -n | tr '\n' ' ')
    [ "$sizes" = "16 24 32 48 256 " ] || fail "the installed icon's sizes: '${sizes:-none}'"
else
    fail "after 0.1.1 over 0.1.0, the programs list holds: ${listed[*]:-nothing}"
fi
[ -f "$program" ] && cmp -s "$program" "$stage/pelmar.exe" || fail "no pelmar.exe after the upgrade"
mapfile -t links < <(find "$WINEPREFIX/drive_c" -path '*/Start Menu/Programs/pelmar.lnk')
[ "${#links[@]}" -eq 1 ] || fail "${#links[@]} Start-menu shortcuts after the upgrade, expected one"

# Neither an older installer nor another build of the installed version goes over it.
for name in older_again:"$msi" same:"$work/newer_again.msi"; do
    msiexec_run "${name%%:*}" /i "$(winepath -w "${name#*:}" 2>/dev/null)"
    # Under /qn the refusal is said only in the log; the status is a fatal error's, 1603,
    # which reaches a Unix caller of Wine as its low byte, 67.
    [ "$status" -eq $((1603 % 256)) ] ||
        fail "${name%%:*}: the installer ended with $status over 0.1.1"
    refused_by_condition "$work/${name%%:*}.log" ||
        fail "${name%%:*}: not refused by the launch condition; the log says:"$'\n'"$(log_gist "$work/${name%%:*}.log")"
    mapfile -t listed < <(entries)
    [ "${#listed[@]}" -eq 1 ] && [ "${listed[0]##* }" = 0.1.1 ] ||
        fail "${name%%:*}: afterwards the programs list holds: ${listed[*]:-nothing}"
done

msiexec_run removed /x "$(winepath -w "$work/newer.msi" 2>/dev/null)"
[ "$status" -eq 0 ] || fail "uninstalling ended with $status"
mapfile -t listed < <(entries)
[ "${#listed[@]}" -eq 0 ] || fail "after uninstalling, the programs list holds: ${listed[*]}"
mapfile -t left < <(find "$WINEPREFIX/drive_c" -iname '*pelmar*' ! -path '*/users/*/Temp/*')
[ "${#left[@]}" -eq 0 ] || fail "left after uninstalling: ${left[*]}"
wine reg query 'HKLM\Software\pelmar' >/dev/null 2>&1 && fail "a pelmar key is left in the registry"

[ "$failures" -eq 0 ] || exit 1
echo "ok: the same installer again changed nothing; 0.1.1 replaced 0.1.0 (one entry, no Modify, help and about addresses, icon of 16 to 256 px); older and same refused; uninstall left nothing"

#!/usr/bin/env bash
# Whether a test run left the home folder as it found it: `snapshot` before the first test,
# `compare` after the last (both run by ctest as the fixture "home", which every test needs).
#   home_unchanged.sh snapshot|compare STATE_FILE SOURCE_TREE BUILD_TREE RUN_TMPDIR
# TREEs (the source and build trees) are left out where they lie under HOME, as the run
# writes there. What is compared are the places a program of the desktop writes into: the
# XDG config and data folders and Wine's default prefix, every entry with its kind, size,
# time of change and link target; and the names at the top of HOME. Left out, as the
# machine's own rather than a test's: caches (~/.cache, ~/.local/state), shells' and
# tools' histories, the X session's files, and the links libpulse makes under
# ~/.config/pulse to the sound server's runtime folder on its first contact. Wine's menu
# entries (and their menus, folders, icons and file types) are another run's, and left out,
# when every entry changed names a prefix outside RUN_TMPDIR, this run's temporary folder,
# where the tests make theirs: another checkout's tests on this machine made them.
set -uo pipefail
mode=${1:?snapshot or compare}
state=${2:?state file}
run_tmp=${5:-}
shift 2
home=${HOME:-}
if [ -z "$home" ] || [ ! -d "$home" ]; then
    # The tests still run after a snapshot of nothing; the comparison is skipped.
    [ "$mode" = snapshot ] && { echo "no home folder: nothing to note"; exit 0; }
    echo "SKIP: no home folder"
    exit 77
fi
home=$(cd "$home" && pwd -P)

listing() {
    local prune=()
    for tree in "$@" "${TMPDIR:-/tmp}"; do
        [ -d "$tree" ] || continue
        tree=$(cd "$tree" && pwd -P)
        case "$tree/" in "$home"/*) prune+=(-path "$tree" -prune -o) ;; esac
    done
    # The names at the top of HOME.
    find "$home" -mindepth 1 -maxdepth 1 "${prune[@]}" \
        ! -name .cache ! -name '.*_history' ! -name .lesshst ! -name .viminfo \
        ! -name .wget-hsts ! -name .sudo_as_admin_successful ! -name .Xauthority \
        ! -name '.xsession-errors*' -printf 'top %f\n'
    local places=("${XDG_CONFIG_HOME:-$home/.config}" "${XDG_DATA_HOME:-$home/.local/share}" "$home/.wine")
    for place in "${places[@]}"; do
        [ -d "$place" ] || continue
        find "$place" "${prune[@]}" \( -type l -path '*/.config/pulse/*-runtime' \) -o \
            -printf '%y %s %T@ %p -> %l\n'
    done | sed 's/^d [0-9]* [0-9.]* /d /'  # a folder's own size and time change with what comes and goes
}

case "$mode" in
    snapshot)
        [ -n "$run_tmp" ] && mkdir -p "$run_tmp"
        mkdir -p "$(dirname "$state")"
        listing "$@" | LC_ALL=C sort >"$state" || exit 1
        echo "ok: $(wc -l <"$state") entries of $home noted"
        ;;
    compare)
        [ -f "$state" ] || { echo "FAIL: no snapshot in $state"; exit 1; }
        after=$(listing "$@" | LC_ALL=C sort)
        changes=$(diff <(cat "$state") <(printf '%s\n' "$after") | grep '^[<>]')
        # The files Wine's menu builder writes, and the folders on their way.
        wine_menu=' [^ ]*/(applications(/wine(/[^ ]*)?|/wine-extension-[^ ]*)?|menus(/applications-merged(/wine-[^ ]*)?)?|desktop-directories(/wine-[^ ]*)?|icons(/hicolor(/[^/ ]*(/apps(/[0-9A-F]{4}_[^ ]*)?)?)?)?|mime(/[^ ]*)?) -> '
        entries=$(printf '%s\n' "$changes" | sed -n 's/^> f .* \(.*\/applications\/wine\/.*\.desktop\) -> $/\1/p')
        if [ -n "$entries" ] && [ -n "$run_tmp" ]; then
            ours=0
            while read -r entry; do
                prefix=$(sed -n 's/.*WINEPREFIX="\([^"]*\)".*/\1/p' "$entry" 2>/dev/null | head -n1)
                case "$prefix" in "$run_tmp"/* | "") ours=1 ;; esac
            done <<<"$entries"
            if [ "$ours" -eq 0 ]; then
                echo "left out: Wine's menu entries of another run's prefix:"
                printf '%s\n' "$changes" | grep -E "$wine_menu" | sed 's/^/  /' | head -20
                changes=$(printf '%s\n' "$changes" | grep -vE "$wine_menu")
            fi
        fi
        if [ -n "$changes" ]; then
            echo "FAIL: the test run changed the home folder $home (< before, > after):"
            printf '%s\n' "$changes" | head -40
            # Wine's menu entries name the prefix they were made for: a test's prefix lies in
            # TMPDIR; another checkout's run on this machine names its own.
            printf '%s\n' "$changes" | sed -n 's/^> f .* \(.*\.desktop\) -> $/\1/p' | while read -r entry; do
                grep -o 'WINEPREFIX="[^"]*"' "$entry" 2>/dev/null | sed "s|^|  $entry: |"
            done
            exit 1
        fi
        echo "ok: $home as the run found it"
        ;;
    *) echo "usage: $0 snapshot|compare STATE_FILE [TREE...]"; exit 2 ;;
esac

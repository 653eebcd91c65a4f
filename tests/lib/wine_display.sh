# shellcheck shell=bash
# Sourced by the scripts that run pelmar.exe under Wine on an X server of their own. Each
# function prints "FAIL: ..." and returns 1 where it cannot go on; the caller exits then, and
# in its cleanup ends only its own wineserver (end_wine_prefix) and X server ($x_pid).

# start_xvfb WORK: an X server on a display it picks itself and tells its number of; sets
# x_pid and exports DISPLAY.
start_xvfb() {
    local work=$1
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/x.out" &
    # shellcheck disable=SC2034 # the caller ends it
    x_pid=$!
    for _ in $(seq 100); do
        [ -s "$work/display" ] && break
        sleep 0.1
    done
    [ -s "$work/display" ] || { echo "FAIL: Xvfb gave no display: $(cat "$work/x.out")"; return 1; }
    DISPLAY=:$(head -n1 "$work/display")
    export DISPLAY
}

# new_wine_prefix PREFIX: a 64-bit prefix made for this run, without Mono or Gecko, whose X11
# driver places its windows itself, as there is no window manager to wait for; without
# winemenubuilder, which would put the prefix's menu entries, icons and file types into the
# real home folder (an installer's shortcut among them).
new_wine_prefix() {
    export WINEPREFIX=$1 WINEDEBUG=-all WINEARCH=win64
    # Wine makes its server's folder under TMPDIR and leaves it there: beside the prefix, it
    # goes with the run's folder instead of staying in /tmp.
    export TMPDIR=$1.tmp
    mkdir -p "$TMPDIR"
    # Wine's sound driver would link PulseAudio's runtime folder from ~/.config/pulse.
    export PULSE_RUNTIME_PATH=$TMPDIR/pulse
    export WINEDLLOVERRIDES='mscoree,mshtml=;winemenubuilder.exe=d'
    wineboot --init >"$1.boot" 2>&1 || { echo "FAIL: wineboot failed: $(tail -5 "$1.boot")"; return 1; }
    wineserver -w
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 ||
        { echo "FAIL: reg add X11 Driver"; return 1; }
}

# find_window NAME TENTHS PID: waits up to TENTHS tenths of a second for a window whose name
# matches NAME while PID runs; prints its id.
find_window() {
    local id
    for _ in $(seq "$2"); do
        id=$(xdotool search --name "$1" 2>/dev/null | head -n1)
        [ -n "$id" ] && { echo "$id"; return 0; }
        kill -0 "$3" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

# press_return_until_ended WINDOW PID: a box found as soon as it is mapped may not take keys
# yet (seen on a loaded machine): Return again until PID ends, a few times at most.
press_return_until_ended() {
    for _ in $(seq 5); do
        xdotool windowfocus --sync "$1" 2>/dev/null
        xdotool key --clearmodifiers Return 2>/dev/null
        for _ in $(seq 20); do
            kill -0 "$2" 2>/dev/null || return 0
            sleep 0.1
        done
    done
    return 1
}

# end_wine_prefix: ends this prefix's server, and waits until it is gone, before the caller
# removes the prefix: a server still lingering over a removed folder would be found by the
# next prefix given the same inode, as Wine keys its servers by the folder's device and inode.
end_wine_prefix() {
    [ -n "${WINEPREFIX:-}" ] && [ -d "$WINEPREFIX" ] || return 0
    wineserver -k 2>/dev/null
    wineserver -w 2>/dev/null
    return 0
}

# wine_meter_rig NAME: the rig of a script that runs pelmar.exe against the stand-in on a
# display of its own: a work folder NAME.XXXXXX with the mount point `mnt` and the prefix
# `$WINEPREFIX` in it, and at exit the panel (`panel_pid`) killed, this prefix's server
# ended, the stand-in (`sim_pid`) ended and unmounted, the X server (`x_pid`) ended and the
# folder gone. The caller checks FUSE and the tools first.
wine_meter_rig() {
    work=$(mktemp -d "${TMPDIR:-/tmp}/$1.XXXXXX")
    mnt=$work/meter
    export WINEPREFIX=$work/prefix
    mkdir "$mnt"
    sim_pid=
    panel_pid=
    x_pid=
    trap wine_meter_rig_cleanup EXIT
}

wine_meter_rig_cleanup() {
    [ -n "$panel_pid" ] && kill "$panel_pid" 2>/dev/null
    # Only this prefix's server: every other Wine on the machine keeps running.
    end_wine_prefix
    if [ -n "$sim_pid" ]; then
        kill "$sim_pid" 2>/dev/null
        wait "$sim_pid" 2>/dev/null
    fi
    mountpoint -q "$mnt" && fusermount3 -u "$mnt"
    [ -n "$x_pid" ] && kill "$x_pid" 2>/dev/null
    rm -rf "$work"
}

# wine_meter_drive: the prefix's E: is the stand-in's folder `mnt`, typed as a removable disk,
# read by a server started afresh. Wine draws the caption buttons from its Marlett font, which
# a new prefix does not take by itself; the panel's Tahoma stays the system's substitute
# (Wine's own lacks Cyrillic).
wine_meter_drive() {
    ln -s "$mnt" "$WINEPREFIX/dosdevices/e:"
    [ -e /usr/share/wine/fonts/marlett.ttf ] &&
        cp /usr/share/wine/fonts/marlett.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
    wine reg add 'HKLM\Software\Wine\Drives' /v e: /d floppy /f >/dev/null 2>&1 ||
        { echo "FAIL: reg add Drives"; return 1; }
    # The drive table is read when the server starts.
    wineserver -k 2>/dev/null
    wineserver -w
}

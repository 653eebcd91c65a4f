#!/usr/bin/env bash
# The package's content unpacked into a temporary root: it holds what a desktop user needs
# and nothing of the build tree, its programs answer --version, and the installed pelmar finds
# the installed meter-sim, mounted in a private mount namespace, and polls it.
# Usage: installed_panel.sh DEB_DIR PANEL_ON_METER_SIM APP_ID VERSION
set -uo pipefail
deb=$(ls "$1"/*.deb) || { echo "FAIL: no package in $1"; exit 1; }
e2e=$2
id=$3
version=$4
root=$(mktemp -d "${TMPDIR:-/tmp}/pelmar-root.XXXXXX")
trap 'rm -rf "$root"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

dpkg -x "$deb" "$root" || { echo "FAIL: dpkg -x $deb"; exit 1; }
(cd "$root" && find . -type f | sed 's|^\./|/|' | sort) >"$root.files"
echo "the package's files:"
sed 's/^/  /' "$root.files"

expected=(
    /usr/bin/pelmar
    /usr/bin/meter-sim
    "/usr/share/applications/$id.desktop"
    "/usr/share/metainfo/$id.metainfo.xml"
    /usr/share/man/man1/pelmar.1.gz
    /usr/share/man/man1/meter-sim.1.gz
    /usr/share/doc/pelmar/copyright
    /usr/share/doc/pelmar/changelog.gz
    # The station's service, installed and not enabled (no link under /etc), and its options.
    /lib/systemd/system/pelmar-station.service
    /usr/share/doc/pelmar/examples/pelmar-station.default
)
for size in 16 22 24 32 48 64 128 256; do
    expected+=("/usr/share/icons/hicolor/${size}x${size}/apps/$id.png")
done
for f in "${expected[@]}"; do
    grep -qxF "$f" "$root.files" || fail "the package lacks $f"
done
extra=$(grep -vxF -f <(printf '%s\n' "${expected[@]}") "$root.files")
[ -z "$extra" ] || fail "the package holds what it should not: $extra"
rm -f "$root.files"

# Each icon is a PNG of its folder's size: the width and height words of its header.
for size in 16 22 24 32 48 64 128 256; do
    png="$root/usr/share/icons/hicolor/${size}x${size}/apps/$id.png"
    [ -f "$png" ] || continue
    read -r magic w h < <(od -An -tx1 -j0 -N24 "$png" | tr -d ' \n' |
        sed -E 's/^(.{16}).{16}(.{8})(.{8})$/\1 \2 \3/')
    [ "$magic" = "89504e470d0a1a0a" ] || fail "${size}px icon is not a PNG"
    [ "$((16#$w))x$((16#$h))" = "${size}x${size}" ] || fail "${size}px icon is $((16#$w))x$((16#$h))"
done

# The entry starts the installed program by name and shows the installed icon.
entry="$root/usr/share/applications/$id.desktop"
grep -qx "Exec=pelmar" "$entry" || fail "the desktop entry does not start pelmar"
grep -qx "Icon=$id" "$entry" || fail "the desktop entry's icon is not $id"
# The window's X11 class (tests/e2e/window_identity_x11.sh checks it is pelmar's).
grep -qx "StartupWMClass=pelmar" "$entry" || fail "the desktop entry names no window class pelmar"
# On a Wayland desktop the window opens through Qt's own Wayland client.
recommends=$(dpkg-deb -f "$deb" Recommends)
grep -qw "qt6-wayland" <<<"$recommends" || fail "the package recommends '$recommends', not qt6-wayland"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" \
    "$root/usr/share/metainfo/$id.metainfo.xml" || fail "the metadata does not launch $id.desktop"

# The manual pages are pages of their programs.
for page in pelmar meter-sim; do
    zcat "$root/usr/share/man/man1/$page.1.gz" 2>/dev/null | grep -q "^\.TH \"$page\" \"1\"" ||
        fail "$page.1.gz is not the manual page of $page"
done

# The changelog's newest entry is this version's.
zcat "$root/usr/share/doc/pelmar/changelog.gz" 2>/dev/null | head -1 | grep -qF "pelmar ($version)" ||
    fail "the changelog's first entry is not version $version"

for program in pelmar meter-sim; do
    got=$("$root/usr/bin/$program" --version 2>&1)
    [ "$got" = "$program $version" ] || fail "installed $program --version says '$got'"
done

[ "$failures" -eq 0 ] || exit 1

# The panel run: in a private mount namespace where one can be had, so no other run's
# stand-in is seen and ours is seen by no one else.
"$(dirname "${BASH_SOURCE[0]}")/../in_private_mounts.sh" bash "$e2e" "$root/usr/bin/pelmar" \
    "$root/usr/bin/meter-sim"

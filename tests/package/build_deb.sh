#!/usr/bin/env bash
# Makes the Debian package from the build tree with CPack, into a folder of its own.
# Usage: build_deb.sh BUILD_DIR OUT_DIR
set -euo pipefail
build=$1
out=$2
rm -rf "$out"
mkdir -p "$out"
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$out" >"$out/cpack.log" 2>&1 ||
    { cat "$out/cpack.log"; exit 1; }
ls "$out"/*.deb

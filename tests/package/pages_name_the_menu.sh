#!/usr/bin/env bash
# What the panel offers beyond its controls is named where a user looks before running it:
# the package's description and pelmar(1) name each item of the panel's menu as the menu
# shows it (the texts of src/panel/texts.h), the chart's key, the station's --headless and
# the --view of a record.
# Usage: pages_name_the_menu.sh DEB_DIR MAN_PAGE_SCD TEXTS_H
set -uo pipefail
deb=$(ls "$1"/*.deb 2>/dev/null | head -n1)
page=$2
texts=$3
[ -n "$deb" ] || { echo "FAIL: no package in $1"; exit 1; }
failures=0
text_of() { sed -n "s/.*const char\* $1 = \"\(.*\)\";.*/\1/p" "$texts"; }
wanted=()
for name in kMenuChart kMenuChartKey kMenuRecord kMenuOpenRecord kMenuAbout; do
    text=$(text_of "$name")
    [ -n "$text" ] || { echo "FAIL: no $name in $texts"; exit 1; }
    wanted+=("$text")
done
wanted+=(--headless --view)
description=$(dpkg-deb -f "$deb" Description)
for text in "${wanted[@]}"; do
    grep -qF -- "$text" <<<"$description" ||
        { echo "FAIL: the package's description does not name '$text'"; failures=$((failures + 1)); }
    grep -qF -- "$text" "$page" ||
        { echo "FAIL: $(basename "$page") does not name '$text'"; failures=$((failures + 1)); }
done
[ "$failures" -eq 0 ] || exit 1
echo "ok: the description and the manual page name ${wanted[*]}"

#!/usr/bin/env bash
# Makes (once) the Wine prefix PREFIX in which the Windows unit tests run:
# Japanese locale, so the ANSI code page is 932, and numbers without digit
# grouping, as LC_ALL=C gives the Linux tests.
# Usage: e2e/wine-prefix.sh PREFIX
set -euo pipefail
prefix=$(realpath -m "$1")
export WINEPREFIX=$prefix WINEDEBUG=-all LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8
export WINEDLLOVERRIDES="mscoree,mshtml="  # no runtime installers
if [ ! -f "$prefix/.cl-ready" ]; then
  wineboot -i >/dev/null 2>&1
  wine reg add 'HKCU\Control Panel\International' /v sThousand /d '' /f >/dev/null 2>&1
  wineserver -w
  touch "$prefix/.cl-ready"
fi

#!/usr/bin/env bash
# Prepares the Wine prefix PREFIX in which the Windows unit tests run:
# Japanese locale, so the ANSI code page is 932, numbers without digit
# grouping, as LC_ALL=C gives the Linux tests, and the dialog's font mapped
# to a Japanese Gothic. Wine resets the regional
# settings whenever the prefix is used under another locale, so they are
# set again on every run.
# Usage: e2e/wine-prefix.sh PREFIX
set -euo pipefail
prefix=$(realpath -m "$1")
export WINEPREFIX=$prefix WINEDEBUG=-all LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8
export WINEDLLOVERRIDES="mscoree,mshtml="  # no runtime installers
[ -f "$prefix/system.reg" ] || wineboot -i >/dev/null 2>&1
wine reg add 'HKCU\Control Panel\International' /v sThousand /d '' /f >/dev/null 2>&1
# The dialog's font (Tahoma) as a proportional Japanese Gothic, as a
# Japanese Windows shows the dialog's texts.
wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes' \
  /v Tahoma /d IPAPGothic /f >/dev/null 2>&1
wineserver -w

#!/usr/bin/env bash
# End-to-end runs of the Windows dialog program centerline.exe under Wine, in
# a virtual X display with a Japanese locale (ANSI code page 932), driven by
# real key and mouse events (xdotool). A small probe (winprobe.exe) reads
# the dialog and its message boxes from outside. Each scenario starts the
# program in a folder of its own holding the exchange file, then checks the
# exchange file and the settings file it leaves behind.
#
# Usage: e2e/run.sh [BUILD_DIR [SCENARIO...]]   (default build/win, where the
#        cross build is configured and built; all scenarios but "package",
#        which checks dist/ after scripts/package). Installs nothing: see
#        scripts/install-deps.
# Prints one PASS/FAIL line per scenario and "N passed, N failed"; the
# dialog's screenshot goes to BUILD_DIR/e2e/dialog.png.
set -uo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$root/build/win}")
data=$root/tests/data

for tool in cmake ninja x86_64-w64-mingw32-g++-posix wine wineserver Xvfb xdotool import iconv unzip; do
  command -v "$tool" >/dev/null || { echo "missing: $tool (see scripts/install-deps)"; exit 1; }
done
locale -a 2>/dev/null | grep -qix 'ja_JP.utf8' || { echo "missing locale ja_JP.UTF-8"; exit 1; }

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw64-cross.cmake" \
  >/dev/null || exit 1
ninja -C "$build" -j2 centerline winprobe exchange-script >"$build/e2e-build.log" 2>&1 ||
  { tail -n 40 "$build/e2e-build.log"; exit 1; }

work=$build/e2e
rm -rf "$work"
mkdir -p "$work"
export WINEPREFIX=$work/prefix WINEDEBUG=-all LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8
export WINEDLLOVERRIDES="mscoree,mshtml="  # no runtime installers in a fresh prefix

# --- display and Wine prefix
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
app_pid=
cleanup() {
  wineserver -k 2>/dev/null
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
  kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
}
trap cleanup EXIT
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start"; exit 1; }
DISPLAY=:$(cat "$work/display")
export DISPLAY

wineboot -i >"$work/wineboot.log" 2>&1
# Every program on one virtual desktop, which draws frames, captions and the
# close box; the dialog's font as a Japanese Windows shows it: a proportional
# Gothic whose full-width characters are as wide as the font is high. (Linked
# beside Tahoma instead, Wine sizes the Gothic to Tahoma's line height, and
# the first label no longer fits.)
wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x768 /f >/dev/null 2>&1
wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes' \
  /v Tahoma /d IPAPGothic /f >/dev/null 2>&1
wineserver -k
wineserver -w

# --- helpers
title='mk27－２曲線の中心線'
probe() { wine "$build/winprobe.exe" "$@" 2>/dev/null; }
crlf() { printf '%s\r\n' "$@"; }
settings() { printf '\xef\xbb\xbf'; crlf "$@"; }  # the settings file: UTF-8 with mark
keys() { xdotool key --delay 80 "$@"; }
type_text() { xdotool type --delay 80 "$1"; }
click() {  # click CONTROL [COUNT]
  local x y
  read -r x y < <(probe point "$1") || return 1
  xdotool mousemove "$x" "$y" click --repeat "${2:-1}" --delay 120 1
}

errors=()
fail() { errors+=("$1"); }
# expect_line FILE LINE WHAT: FILE holds LINE as one whole line
expect_line() { grep -qxF -- "$2" "$1" || fail "$3"; }
expect_same() { cmp -s "$1" "$2" || fail "$3"; }
expect_absent() { [ ! -e "$1" ] || fail "$2"; }

# launch DIR [packed]: runs the program in DIR (copied there from the
# build, unless packed: already there). start DIR [packed]: the same, then
# waits until the dialog shows and its start-up is over; its state goes to
# DIR/show.txt.
launch() {
  [ "${2:-}" = packed ] || cp "$build/centerline.exe" "$1/"
  (cd "$1" && exec wine centerline.exe >"$1/wine.log" 2>&1) &
  app_pid=$!
}
start() {
  launch "$@"
  probe show >"$1/show.txt" || fail "dialog did not show"
}
show() { probe show >"$1"; }
# The program has ended (within 30 s).
ended() {
  for _ in $(seq 300); do
    if ! kill -0 "$app_pid" 2>/dev/null; then
      wait "$app_pid" 2>/dev/null
      app_pid=
      return 0
    fi
    sleep 0.1
  done
  fail "program still running"
  return 1
}
# wait_for FILE LINE: probes until the dialog shows LINE (the dialog handles
# key events in its own time).
wait_for() {
  for _ in $(seq 20); do
    show "$1"
    grep -qxF -- "$2" "$1" && return 0
  done
  fail "dialog never showed '$2'"
  return 1
}

passed=0
failed=0
scenario() {  # scenario NAME: runs s_NAME in a fresh folder
  local dir=$work/$1
  mkdir -p "$dir"
  errors=()
  "s_$1" "$dir"
  if [ -n "$app_pid" ]; then
    kill "$app_pid" 2>/dev/null
    wait "$app_pid" 2>/dev/null
    app_pid=
  fi
  if ((${#errors[@]} == 0)); then
    echo "PASS $1"
    passed=$((passed + 1))
  else
    local IFS=';'
    echo "FAIL $1: ${errors[*]}"
    failed=$((failed + 1))
  fi
}

# The exchange file that two parallel lines 10 apart give with both curves
# divided at 25.
parallel_25() { crlf lg2 ly5 lc3 lt2 lw4 pl '0 5 25 5' '25 5 50 5' '50 5 75 5' '75 5 100 5' '#'; }

# --- scenarios

# The dialog as it opens: frame, layout, captions, Tab order, texts; a
# screenshot; then the close box writes nothing.
s_dialog() {
  local d=$1 s=$1/show.txt
  cp "$data/centerline/parallel.txt" "$d/JWC_TEMP.TXT"
  start "$d"
  expect_line "$s" "caption: $title" "caption"
  expect_line "$s" "position: 50 50" "default position"
  expect_line "$s" "client: 320 334" "client size"
  expect_line "$s" "frame: fixed sysmenu minimize taskbar" "frame and buttons"
  expect_line "$s" "layout: ok" "layout ($(grep '^layout' "$s" | tr '\n' ' '))"
  expect_line "$s" "taborder: RadioButton1 Edit1 Edit3 RadioButton3 Edit2 Edit4 Button1 Button2" \
    "Tab order"
  expect_line "$s" "focus: Edit1" "first focus in curve 1's distance box"
  expect_line "$s" "selection: 0 3" "its text selected"
  expect_line "$s" "LabelM: " "status label"
  expect_line "$s" "LabelB1: 長さ：100.000 実寸mm" "length of curve 1"
  expect_line "$s" "LabelC1: 長さ：100.000 実寸mm" "length of curve 2"
  expect_line "$s" "LabelB2: 実寸mm" "unit of curve 1"
  expect_line "$s" "LabelC2: 実寸mm" "unit of curve 2"
  expect_line "$s" "Edit1: 100" "Edit1"
  expect_line "$s" "Edit2: 100" "Edit2"
  expect_line "$s" "Edit3: 32" "Edit3"
  expect_line "$s" "Edit4: 32" "Edit4"
  expect_line "$s" "RadioButton1: 1" "RadioButton1"
  expect_line "$s" "RadioButton2: 0" "RadioButton2"
  expect_line "$s" "RadioButton3: 1" "RadioButton3"
  expect_line "$s" "RadioButton4: 0" "RadioButton4"
  # The window with its frame, from the desktop's screenshot.
  local x y w h
  read -r x y w h < <(awk '/^window:/ {print $2, $3, $4, $5}' "$s")
  sleep 0.5
  import -window root -crop "${w}x${h}+${x}+${y}" +repage "$work/dialog.png" ||
    fail "screenshot"
  # The form's green, on the button panel right of the buttons (client
  # point 310, 300 below the caption and inside the border).
  local px border=$(((w - 320) / 2))
  px=$(import -window root -crop "1x1+$((x + border + 310))+$((y + h - border - 334 + 300))" \
    +repage -depth 8 txt:- 2>/dev/null | grep -o '#[0-9A-F]\{6,\}' | head -n 1)
  [ "$px" = "#C0DCC0" ] || fail "form colour $px"
  click closebox || fail "no close box"
  ended
  expect_same "$data/centerline/parallel.txt" "$d/JWC_TEMP.TXT" "close box changed the exchange file"
  expect_absent "$d/centerline.dat" "close box wrote settings"
}

# Keys only: typing goes at once into the first distance box; Tab into the
# second, type, Enter presses OK.
s_enter() {
  local d=$1
  cp "$data/centerline/parallel.txt" "$d/JWC_TEMP.TXT"
  start "$d"
  type_text 25
  keys Tab Tab Tab
  type_text 25
  wait_for "$d/typed.txt" "Edit2: 25"
  keys Return
  ended
  parallel_25 >"$d/expected"
  expect_same "$d/expected" "$d/JWC_TEMP.TXT" "exchange file"
  settings 50 50 25 25 0 0 32 32 >"$d/expected.dat"
  expect_same "$d/expected.dat" "$d/centerline.dat" "settings file"
}

# Saved settings place and fill the dialog; Alt+Y accepts.
s_alt_y() {
  local d=$1 s=$1/show.txt
  cp "$data/centerline/parallel.txt" "$d/JWC_TEMP.TXT"
  settings 200 150 50 20 0 1 32 4 >"$d/centerline.dat"
  start "$d"
  expect_line "$s" "position: 200 150" "saved position"
  expect_line "$s" "Edit1: 50" "Edit1 from settings"
  expect_line "$s" "Edit2: 20" "Edit2 from settings"
  expect_line "$s" "Edit4: 4" "Edit4 from settings"
  expect_line "$s" "RadioButton4: 1" "count mode of curve 2"
  expect_line "$s" "taborder: RadioButton1 Edit1 Edit3 Edit2 RadioButton4 Edit4 Button1 Button2" \
    "Tab order follows the selected radio buttons"
  keys alt+y
  ended
  crlf lg2 ly5 lc3 lt2 lw4 pl '0 5 37.5 5' '37.5 5 75 5' '75 5 100 5' '#' >"$d/expected"
  expect_same "$d/expected" "$d/JWC_TEMP.TXT" "exchange file"
  settings 200 150 50 25 0 1 32 4 >"$d/expected.dat"
  expect_same "$d/expected.dat" "$d/centerline.dat" "settings file"
}

# The mouse only: a radio button, a box, the OK button.
s_mouse() {
  local d=$1
  cp "$data/centerline/parallel.txt" "$d/JWC_TEMP.TXT"
  start "$d"
  click RadioButton2
  click Edit3 2  # a double click selects the number
  type_text 4
  wait_for "$d/typed.txt" "Edit3: 4"
  expect_line "$d/typed.txt" "RadioButton2: 1" "clicked radio button"
  expect_line "$d/typed.txt" "RadioButton1: 0" "partner radio button cleared"
  click Button1
  ended
  crlf lg2 ly5 lc3 lt2 lw4 pl '0 5 62.5 5' '62.5 5 100 5' '#' >"$d/expected"
  expect_same "$d/expected" "$d/JWC_TEMP.TXT" "exchange file"
  settings 50 50 25 100 1 0 4 32 >"$d/expected.dat"
  expect_same "$d/expected.dat" "$d/centerline.dat" "settings file"
}

# Arrow keys move between the two radio buttons of a group box; the
# accelerators &1 and &2 move into the box of their curve's current mode,
# its text selected.
s_keyboard() {
  local d=$1
  cp "$data/centerline/parallel.txt" "$d/JWC_TEMP.TXT"
  start "$d"
  keys alt+2
  wait_for "$d/a.txt" "focus: Edit2"
  expect_line "$d/a.txt" "selection: 0 3" "Alt+2 selects the distance"
  keys shift+Tab
  wait_for "$d/b.txt" "focus: RadioButton3"
  keys Down
  wait_for "$d/c.txt" "focus: RadioButton4"
  expect_line "$d/c.txt" "RadioButton4: 1" "arrow key selects"
  expect_line "$d/c.txt" "RadioButton3: 0" "arrow key clears the partner"
  keys alt+1
  wait_for "$d/d.txt" "focus: Edit1"
  expect_line "$d/d.txt" "selection: 0 3" "Alt+1 selects the distance"
  keys alt+2
  wait_for "$d/e.txt" "focus: Edit4"
  expect_line "$d/e.txt" "selection: 0 2" "Alt+2 selects the count"
  keys Escape
  ended
  expect_same "$data/centerline/parallel.txt" "$d/JWC_TEMP.TXT" "Escape changed the exchange file"
}

# Both curves saved in count mode: the dialog opens in curve 1's count box
# with its text selected, so a number typed at once replaces it; Alt+2 goes
# to curve 2's count box.
s_count_mode() {
  local d=$1 s=$1/show.txt
  cp "$data/centerline/parallel.txt" "$d/JWC_TEMP.TXT"
  settings 50 50 100 100 1 1 32 32 >"$d/centerline.dat"
  start "$d"
  expect_line "$s" "RadioButton2: 1" "count mode of curve 1"
  expect_line "$s" "RadioButton4: 1" "count mode of curve 2"
  expect_line "$s" "focus: Edit3" "first focus in curve 1's count box"
  expect_line "$s" "selection: 0 2" "its text selected"
  type_text 4
  wait_for "$d/a.txt" "Edit3: 4"
  expect_line "$d/a.txt" "RadioButton2: 1" "typing kept the mode"
  keys alt+2
  wait_for "$d/b.txt" "focus: Edit4"
  expect_line "$d/b.txt" "selection: 0 2" "Alt+2 selects the count"
  type_text 4
  wait_for "$d/c.txt" "Edit4: 4"
  keys Return
  ended
  parallel_25 >"$d/expected"
  expect_same "$d/expected" "$d/JWC_TEMP.TXT" "exchange file"
  settings 50 50 25 25 1 1 4 4 >"$d/expected.dat"  # a count run saves length / count
  expect_same "$d/expected.dat" "$d/centerline.dat" "settings file"
}

# The focus comes back to where it was, its text still selected, after the
# dialog has been deactivated (a click on the desktop) and after it has been
# minimised and restored (a double click on its icon); typing then goes there.
s_refocus() {
  local d=$1 x y
  cp "$data/centerline/parallel.txt" "$d/JWC_TEMP.TXT"
  start "$d"
  keys Tab
  wait_for "$d/a.txt" "focus: Edit3"
  xdotool mousemove 1000 700 click 1
  wait_for "$d/b.txt" "state: normal inactive"
  read -r x y < <(probe point caption) || fail "no caption"
  xdotool mousemove "$x" "$y" click 1
  wait_for "$d/c.txt" "state: normal active"
  expect_line "$d/c.txt" "focus: Edit3" "focus after reactivation"
  expect_line "$d/c.txt" "selection: 0 2" "selection after reactivation"
  read -r x y < <(probe point minbox) || fail "no minimise box"
  xdotool mousemove "$x" "$y" click 1
  wait_for "$d/e.txt" "state: minimized active"
  # Minimised, the dialog is a small caption bar on the desktop.
  local left top w h
  read -r left top w h < <(awk '/^window:/ {print $2, $3, $4, $5}' "$d/e.txt")
  xdotool mousemove $((left + w / 2)) $((top + h / 2)) click --repeat 2 --delay 120 1
  wait_for "$d/f.txt" "state: normal active"
  expect_line "$d/f.txt" "focus: Edit3" "focus after restoring"
  expect_line "$d/f.txt" "selection: 0 2" "selection after restoring"
  type_text 4
  wait_for "$d/g.txt" "Edit3: 4"
  keys Escape
  ended
  expect_same "$data/centerline/parallel.txt" "$d/JWC_TEMP.TXT" "Escape changed the exchange file"
}

s_escape() {
  local d=$1
  cp "$data/centerline/parallel.txt" "$d/JWC_TEMP.TXT"
  start "$d"
  type_text 25
  wait_for "$d/typed.txt" "Edit1: 25"
  keys Escape
  ended
  expect_same "$data/centerline/parallel.txt" "$d/JWC_TEMP.TXT" "exchange file changed"
  expect_absent "$d/centerline.dat" "settings written"
}

# Alt+N cancels; an existing settings file stays as it was.
s_alt_n() {
  local d=$1
  cp "$data/centerline/parallel.txt" "$d/JWC_TEMP.TXT"
  settings 120 80 12.5 >"$d/centerline.dat"
  cp "$d/centerline.dat" "$d/before.dat"
  start "$d"
  expect_line "$d/show.txt" "Edit1: 12.5" "Edit1 from settings"
  keys alt+n
  ended
  expect_same "$data/centerline/parallel.txt" "$d/JWC_TEMP.TXT" "exchange file changed"
  expect_same "$d/before.dat" "$d/centerline.dat" "settings file changed"
}

# A refused OK: its message box with the application title, the focus on
# the box at fault afterwards; Escape then writes nothing.
s_refused() {
  local d=$1
  cp "$data/centerline/parallel.txt" "$d/JWC_TEMP.TXT"
  start "$d"
  type_text 0
  wait_for "$d/typed.txt" "Edit1: 0"
  keys Return
  probe message >"$d/message.txt" || fail "no message box"
  expect_line "$d/message.txt" "caption: $title" "message box caption"
  expect_line "$d/message.txt" "text: 第１曲線の分割距離を入力して下さい" "message text"
  expect_line "$d/message.txt" "button: OK" "one OK button"
  [ "$(grep -c '^button:' "$d/message.txt")" = 1 ] || fail "more than one button"
  keys Return
  wait_for "$d/after.txt" "focus: Edit1"
  keys Escape
  ended
  expect_same "$data/centerline/parallel.txt" "$d/JWC_TEMP.TXT" "exchange file changed"
  expect_absent "$d/centerline.dat" "settings written"
}

# No exchange file: both lengths zero, OK refused, nothing created.
s_no_selection() {
  local d=$1
  start "$d"
  expect_line "$d/show.txt" "LabelB1: 長さ：0.000 実寸mm" "length of curve 1"
  expect_line "$d/show.txt" "LabelC1: 長さ：0.000 実寸mm" "length of curve 2"
  keys alt+y
  probe message >"$d/message.txt" || fail "no message box"
  expect_line "$d/message.txt" \
    "text: 曲線の長さが計測されていません。キャンセルをして再選択して下さい。" "message text"
  keys Return
  wait_for "$d/after.txt" "LabelM: "
  click closebox || fail "no close box"
  ended
  expect_absent "$d/JWC_TEMP.TXT" "exchange file created"
  expect_absent "$d/centerline.dat" "settings written"
}

# A read-only exchange file: the answer cannot be written. The message box
# says so while the program still runs, and the program ends after it; the
# host's file stays as it was (the host then draws nothing) and the
# settings are saved.
s_read_only() {
  local d=$1
  cp "$data/centerline/parallel.txt" "$d/JWC_TEMP.TXT"
  chmod 444 "$d/JWC_TEMP.TXT"
  start "$d"
  keys Return
  probe message >"$d/message.txt" || fail "no message box"
  expect_line "$d/message.txt" "caption: $title" "message box caption"
  expect_line "$d/message.txt" \
    "text: JWC_TEMP.TXTに書き込めませんでした。フォルダに書き込めるか確認して下さい。" "message text"
  expect_line "$d/message.txt" "button: OK" "one OK button"
  kill -0 "$app_pid" 2>/dev/null || fail "program ended before the message box was answered"
  keys Return
  ended
  chmod 644 "$d/JWC_TEMP.TXT"
  expect_same "$data/centerline/parallel.txt" "$d/JWC_TEMP.TXT" "read-only exchange file changed"
  settings 50 50 100 100 0 0 32 32 >"$d/expected.dat"
  expect_same "$d/expected.dat" "$d/centerline.dat" "settings file"
  [ "$(ls -A "$d" | grep -c '^\.~cl')" = 0 ] || fail "temporary file left"
}

# A selection of 48 MB (two chains of 1,200,000 lines): the dialog is on
# screen and painted while the start-up works, and its status label names
# the steps as they run (read from outside: the busy dialog answers no
# message). A screenshot taken meanwhile goes to BUILD_DIR/e2e/busy.png.
s_busy() {
  local d=$1
  awk 'BEGIN {
    for (i = 0; i < 1200000; i++) printf "%d 0 %d 0\r\n%d 10 %d 10\r\n", i, i + 1, i, i + 1
    printf "hp1 0 0\r\nhp2 0 10\r\n"
  }' >"$d/JWC_TEMP.TXT"
  cp "$d/JWC_TEMP.TXT" "$d/selection.txt"
  launch "$d"
  probe status >"$d/status.txt" &
  local probe_pid=$!
  for _ in $(seq 600); do
    grep -q '^ink:' "$d/status.txt" && break
    kill -0 "$probe_pid" 2>/dev/null || break
    sleep 0.05
  done
  import -window root "$work/busy.png" 2>/dev/null || fail "screenshot"
  wait "$probe_pid" || fail "status probe: $(tail -n 1 "$d/status.txt")"
  expect_line "$d/status.txt" "status: 端点を検索中です" "status while the endpoints are collected"
  expect_line "$d/status.txt" "painted: #C0DCC0" "dialog painted while the start-up works"
  expect_line "$d/status.txt" "ink: yes" "status text drawn on the screen while the start-up works"
  expect_line "$d/status.txt" "lengths: 長さ：1,200,000.000 実寸mm" "length of curve 1"
  show "$d/show.txt"
  expect_line "$d/show.txt" "LabelM: " "status cleared after the start-up"
  expect_line "$d/show.txt" "LabelC1: 長さ：1,200,000.000 実寸mm" "length of curve 2"
  keys Escape
  ended
  expect_same "$d/selection.txt" "$d/JWC_TEMP.TXT" "Escape changed the exchange file"
}

# On-sheet millimetres: the labels say so and the answer starts with "bz".
s_on_sheet() {
  local d=$1 s=$1/show.txt
  cp "$data/centerline/parallel_bz.txt" "$d/JWC_TEMP.TXT"
  start "$d"
  expect_line "$s" "LabelB1: 長さ：100.000 図寸mm" "length of curve 1"
  expect_line "$s" "LabelC1: 長さ：100.000 図寸mm" "length of curve 2"
  expect_line "$s" "LabelB2: 図寸mm" "unit of curve 1"
  expect_line "$s" "LabelC2: 図寸mm" "unit of curve 2"
  keys Return
  ended
  crlf bz lg0 ly0 lc1 lt1 pl '0 5 100 5' '#' >"$d/expected"
  expect_same "$d/expected" "$d/JWC_TEMP.TXT" "exchange file"
}

# An exchange file in code page 932 whose layer names hold Japanese (with
# trail bytes that look like a backslash): Cancel leaves it byte for byte,
# the names decode, OK answers in the code page; Japanese written back
# through the exchange object comes out in code page 932 too.
s_cp932() {
  local d=$1 src=$data/e2e/layers_cp932.txt
  cp "$src" "$d/JWC_TEMP.TXT"
  start "$d"
  expect_line "$d/show.txt" "LabelB1: 長さ：100.000 実寸mm" "curve on a named layer"
  keys alt+n
  ended
  expect_same "$src" "$d/JWC_TEMP.TXT" "Cancel changed the file"

  printf 'OpenTempFile\tJWC_TEMP.TXT\ndump\nSendMem\th#外部表示 ソフト\nSendMem\tcafé\nSaveTempFile\tout.txt\n' \
    >"$d/script.txt"
  # Right after the dialog program ends, Wine under load has been seen to
  # return at once with nothing run: try again a few times.
  local try
  for try in 1 2 3; do
    (cd "$d" && wine "$build/exchange-script.exe" script.txt >dump.json 2>"$d/script.log") &&
      [ -s "$d/dump.json" ] && break
    sleep 2
  done
  [ -s "$d/dump.json" ] || fail "exchange-script failed"
  grep -qF '" \u5916\u90E8\u8868\u793A"' "$d/dump.json" || fail "layer-group name"
  grep -qF '" \u30BD\u30D5\u30C8 \u8868\u793A\u58C1"' "$d/dump.json" || fail "layer name"
  crlf 'h#外部表示 ソフト' 'caf?' | iconv -f utf-8 -t cp932 >"$d/expected.out"
  expect_same "$d/expected.out" "$d/out.txt" "written in code page 932"

  start "$d"
  keys Return
  ended
  crlf lg1 ly2 lc3 lt1 pl '0 5 100 5' '#' >"$d/expected"
  expect_same "$d/expected" "$d/JWC_TEMP.TXT" "exchange file"
}

# Lengths follow the user's regional settings (Japanese: "," groups
# thousands).
s_grouping() {
  local d=$1
  cp "$data/e2e/long_lines.txt" "$d/JWC_TEMP.TXT"
  start "$d"
  expect_line "$d/show.txt" "LabelB1: 長さ：1,234.500 実寸mm" "length of curve 1"
  expect_line "$d/show.txt" "LabelC1: 長さ：1,234.500 実寸mm" "length of curve 2"
  keys Escape
  ended
}

# A saved position off every screen comes back onto the screen, and is
# saved from there.
s_off_screen() {
  local d=$1 left top w h
  cp "$data/centerline/parallel.txt" "$d/JWC_TEMP.TXT"
  settings 3000 2000 >"$d/centerline.dat"
  start "$d"
  # The nearest place inside the 1024 x 768 desktop: its bottom right corner.
  read -r left top w h < <(awk '/^window:/ {print $2, $3, $4, $5}' "$d/show.txt")
  if [ -z "$w" ] || ((left != 1024 - w || top != 768 - h)); then
    fail "position $left $top is not the nearest on the screen"
  fi
  keys Return
  ended
  settings "$left" "$top" 100 100 0 0 32 32 >"$d/expected.dat"
  expect_same "$d/expected.dat" "$d/centerline.dat" "settings file"
}

# report=1 in centerline.ini: the program writes centerline-report.csv
# beside itself, byte for byte the report the Linux build writes for the same
# run (tests/data/report/ring_1000.csv, which the unit tests hold
# centerline-cli to); report=0 writes none and the same answer.
s_report() {
  local d=$1 k
  for k in 1 0; do
    mkdir -p "$d/$k"
    cp "$data/report/ring.txt" "$d/$k/JWC_TEMP.TXT"
    settings 50 50 1000 1000 0 0 32 32 >"$d/$k/centerline.dat"
    crlf '[centerline]' "report=$k" >"$d/$k/centerline.ini"
    start "$d/$k"
    keys Return
    ended
  done
  expect_same "$data/report/ring_1000.csv" "$d/1/centerline-report.csv" "report"
  expect_absent "$d/0/centerline-report.csv" "report=0 wrote a report"
  expect_same "$d/1/JWC_TEMP.TXT" "$d/0/JWC_TEMP.TXT" "the answer changed with the report"
  grep -q $'^pl\r$' "$d/0/JWC_TEMP.TXT" || fail "no answer written"
}

# A report that cannot be written (a folder holds its name): a message box
# says so, and the answer is written all the same. The guide explains it.
s_report_unwritable() {
  local d=$1 text=centerline-report.csvに書き込めませんでした。表計算ソフトで開いていないか、フォルダに書き込めるか確認して下さい。
  cp "$data/centerline/parallel.txt" "$d/JWC_TEMP.TXT"
  crlf '[centerline]' 'report=1' >"$d/centerline.ini"
  mkdir "$d/centerline-report.csv"
  start "$d"
  type_text 25
  keys Tab Tab Tab
  type_text 25
  wait_for "$d/typed.txt" "Edit2: 25"
  keys Return
  probe message >"$d/message.txt" || fail "no message box"
  expect_line "$d/message.txt" "caption: $title" "message box caption"
  expect_line "$d/message.txt" "text: $text" "message text"
  keys Return
  ended
  parallel_25 >"$d/expected"
  expect_same "$d/expected" "$d/JWC_TEMP.TXT" "exchange file"
  [ -d "$d/centerline-report.csv" ] || fail "the folder in the report's way is gone"
  grep -qF "$text" "$root/docs/ja/README.md" || fail "guide lacks the message"
}

# The program file carries its icon, manifest and version information.
s_resources() {
  local d=$1
  probe resources "$build/centerline.exe" >"$d/resources.txt"
  expect_line "$d/resources.txt" "icon: 1" "icon"
  grep -q '^manifest: .*Common-Controls.* yes$' "$d/resources.txt" || fail "common controls 6"
  grep -q '^manifest: <dpiAware.* yes$' "$d/resources.txt" || fail "not dpi aware"
  grep -q '^manifest: level="asInvoker" yes$' "$d/resources.txt" || fail "asInvoker"
  # One version number, from the build, in both languages.
  local v
  v=$(sed -n 's/^project(centerline VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
  [ -n "$v" ] || fail "no version in CMakeLists.txt"
  expect_line "$d/resources.txt" "version: file $v.0" "file version number"
  expect_line "$d/resources.txt" "version: product $v.0" "product version number"
  local block
  for block in 041104B0 040904B0; do
    expect_line "$d/resources.txt" "version: $block FileVersion $v" "file version $block"
    expect_line "$d/resources.txt" "version: $block ProductVersion $v" "product version $block"
  done
  expect_line "$d/resources.txt" "version: 041104B0 FileDescription ２曲線の中心線" \
    "Japanese description"
  expect_line "$d/resources.txt" "version: 040904B0 FileDescription Center line of two curves" \
    "English description"
}

# The release package (scripts/package writes it first): its listing and
# checksum, the guide as Notepad reads it (plain text) with every message;
# unpacked into a folder with a Japanese name and a space, the packed program
# answers a selection there and keeps its settings beside itself.
s_package() {
  local d=$1 version name
  version=$(sed -n 's/^#define CL_VERSION "\(.*\)"$/\1/p' "$build/generated/centerline_version.h")
  name=centerline-$version-windows-x64
  if [ ! -f "$root/dist/$name.zip" ]; then
    fail "no dist/$name.zip (scripts/package)"
    return
  fi
  (cd "$root/dist" && sha256sum --quiet -c "$name.zip.sha256") || fail "checksum"
  unzip -Z1 "$root/dist/$name.zip" | LC_ALL=C sort >"$d/listing.txt"
  printf '%s\n' README-ja.txt README.md centerline.exe road.png >"$d/expected.txt"
  expect_same "$d/expected.txt" "$d/listing.txt" "listing: $(tr '\n' ' ' <"$d/listing.txt")"

  local dir="$d/中心線 ツール"
  mkdir -p "$dir"
  unzip -q "$root/dist/$name.zip" -d "$dir" || fail "unzip"
  expect_same "$build/centerline.exe" "$dir/centerline.exe" "packed program"
  local guide=$dir/README-ja.txt
  [ "$(head -c 3 "$guide" | od -An -tx1 | tr -d ' ')" = efbbbf ] || fail "guide without byte-order mark"
  [ "$(grep -c $'\r$' "$guide")" = "$(wc -l <"$guide")" ] || fail "guide has lines without CR LF"
  [ "$(tail -c 2 "$guide" | od -An -tx1 | tr -d ' ')" = 0d0a ] || fail "guide's last line unended"
  local m
  for m in 曲線の長さが計測されていません。キャンセルをして再選択して下さい。 \
    第１曲線の分割距離を入力して下さい 第２曲線の分割距離を入力して下さい \
    第１曲線の分割数を入力して下さい 第２曲線の分割数を入力して下さい \
    第１曲線の分割距離が小さすぎます 第２曲線の分割距離が小さすぎます \
    JWC_TEMP.TXTに書き込めませんでした。フォルダに書き込めるか確認して下さい。; do
    grep -qF "$m" "$guide" || fail "guide lacks $m"
  done
  # Plain text, as Notepad shows it: no Markdown marks.
  local marks
  marks=$(grep -nE '^#|^ *\||\*\*|`|!\[|\]\(|^ *[-*_]{3,} *$' "$guide" | head -n 3 | tr -d '\r')
  [ -z "$marks" ] || fail "Markdown marks in the guide: $marks"

  cp "$data/centerline/parallel.txt" "$dir/JWC_TEMP.TXT"
  start "$dir" packed
  type_text 25
  keys Tab Tab Tab
  type_text 25
  wait_for "$d/typed.txt" "Edit2: 25"
  keys Return
  ended
  parallel_25 >"$d/expected"
  expect_same "$d/expected" "$dir/JWC_TEMP.TXT" "exchange file"
  settings 50 50 25 25 0 0 32 32 >"$d/expected.dat"
  expect_same "$d/expected.dat" "$dir/centerline.dat" "settings file"
}

all=(dialog enter alt_y mouse keyboard count_mode refocus escape alt_n refused no_selection read_only
  busy on_sheet cp932 grouping off_screen report report_unwritable resources)
chosen=("${all[@]}")
(($# > 1)) && chosen=("${@:2}")
for s in "${chosen[@]}"; do
  scenario "$s"
done
echo "$passed passed, $failed failed"
((failed == 0))

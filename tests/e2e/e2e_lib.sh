# SPDX-License-Identifier: MIT
# Shared by the end-to-end scripts: a private tmux server whose one pane runs a plain shell in a
# scratch directory, and helpers that type into the pane, click with SGR mouse reports, read the
# screen back and check that every way out of a viewer leaves the shell's terminal as it was.
#
# A script sets E2E_NAME, sources this file and calls e2e_start WIDTH HEIGHT. The viewers run
# from that shell as a user would start them; their exit status goes to a file, their standard
# error to another (a sanitizer report lands there and fails the test).

set -u
export LANG=C.UTF-8 LC_ALL=C.UTF-8
ESC=$(printf '\033')

if ! command -v tmux >/dev/null 2>&1; then
  echo "SKIP: tmux is not installed"
  exit 77
fi

WORK=$(mktemp -d "${TMPDIR:-/tmp}/zavo-e2e.XXXXXX")
WORK=$(cd "$WORK" && pwd -P)
SOCKET="zavo-e2e-${E2E_NAME}-$$"
T() { tmux -u -L "$SOCKET" -f /dev/null "$@"; }
# A second server, for a terminal of its own (tmux 3.3 cannot add a window or a session to a
# server whose window-size is manual without a client).
T2() { tmux -u -L "$SOCKET-2" -f /dev/null "$@"; }
e2e_cleanup() {
  T kill-server >/dev/null 2>&1
  T2 kill-server >/dev/null 2>&1
  # tmux leaves the sockets behind.
  rm -f "${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/$SOCKET" "${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/$SOCKET-2"
  rm -rf "$WORK"
}
trap e2e_cleanup EXIT
trap 'exit 1' INT TERM HUP PIPE

FAILED=0
fail() {
  echo "FAIL: $*"
  FAILED=1
}

# e2e_finish: the verdict, with the last screen when something failed.
e2e_finish() {
  if [ "$FAILED" -ne 0 ]; then
    echo "--- last screen:"
    T capture-pane -p -t e2e 2>/dev/null
    [ -s "$WORK/err" ] && { echo "--- standard error of the last program:"; cat "$WORK/err"; }
    exit 1
  fi
  echo "$E2E_NAME: passed"
  exit 0
}

# e2e_start WIDTH HEIGHT: the tmux server with a shell at that size, in $WORK. The clipboard
# sequence (OSC 52) is taken into tmux's paste buffers; the pane's title starts as "e2e-title".
e2e_start() {
  T new-session -d -s e2e -x "$1" -y "$2" -c "$WORK" "env PS1='$ ' ENV= HOME='$WORK' sh -i" ||
    { echo "cannot start tmux"; exit 1; }
  T set-option -g window-size manual
  T set-option -g set-clipboard on
  T set-option -g allow-rename off
  T select-pane -t e2e -T e2e-title
  wait_screen '$' || fail "no shell prompt"
}

# screen: the pane's text now; screen_sgr: with its colours as SGR sequences.
screen() { T capture-pane -p -t e2e; }
screen_sgr() { T capture-pane -p -e -t e2e; }

# wait_screen TEXT [SECONDS]: until a fixed string is on the pane (default 10 s).
wait_screen() {
  i=0
  n=$((${2:-10} * 20))
  while [ $i -lt $n ]; do
    screen | grep -qF -- "$1" && return 0
    sleep 0.05
    i=$((i + 1))
  done
  return 1
}

# wait_screen_re REGEX: until an extended regular expression matches a row of the pane (10 s).
wait_screen_re() {
  i=0
  while [ $i -lt 200 ]; do
    screen | grep -qE -- "$1" && return 0
    sleep 0.05
    i=$((i + 1))
  done
  return 1
}

# wait_gone TEXT: until a fixed string has left the pane (10 s).
wait_gone() {
  i=0
  while [ $i -lt 200 ]; do
    screen | grep -qF -- "$1" || return 0
    sleep 0.05
    i=$((i + 1))
  done
  return 1
}

# settle: until the pane has not changed for a moment, so that a key's effect can be read.
settle() {
  prev=""
  i=0
  while [ $i -lt 100 ]; do
    sleep 0.1
    now=$(screen)
    [ "$now" = "$prev" ] && return 0
    prev=$now
    i=$((i + 1))
  done
}

# eventually CMD...: until a command succeeds (10 s); for checks of what a key must change.
eventually() {
  i=0
  while [ $i -lt 200 ]; do
    "$@" && return 0
    sleep 0.05
    i=$((i + 1))
  done
  return 1
}

# link_lit TEXT [SGR]: the first row holding TEXT draws it in the selected-link colour (SGR 96,
# light cyan with 16 colours; or the SGR given). TEXT is matched as a regular expression.
link_lit() {
  pos=$(find_text "$1") || return 1
  sgr_row "${pos#* }" | grep -qE "$ESC\\[([0-9;]*;)?${2:-96}(;[0-9;]*)?m$1"
}

# wait_file FILE TEXT: until a file holds a fixed string (10 s).
wait_file() {
  i=0
  while [ $i -lt 200 ]; do
    grep -qF -- "$2" "$1" 2>/dev/null && return 0
    sleep 0.05
    i=$((i + 1))
  done
  return 1
}

# type_line TEXT: types a command line into the shell and presses Enter.
type_line() {
  T send-keys -t e2e -l "$1"
  T send-keys -t e2e Enter
}

# type_slowly TEXT: one key at a time, with pauses as people type.
type_slowly() {
  rest=$1
  while [ -n "$rest" ]; do
    sleep 0.3
    T send-keys -t e2e -l "$(printf '%s' "$rest" | cut -c1)"
    rest=$(printf '%s' "$rest" | cut -c2-)
  done
}

# keys KEY...: tmux key names (Tab, BTab, Enter, C-End, M-2, ...), one at a time.
keys() {
  for k in "$@"; do T send-keys -t e2e "$k"; done
}

# run_program DIR CMD...: runs a command from the shell in DIR, its exit status to $WORK/status,
# its standard error to $WORK/err.
run_program() {
  dir=$1
  shift
  rm -f "$WORK/status" "$WORK/err"
  type_line "cd '$dir' && $* 2>'$WORK/err'; echo status=\$? >'$WORK/status'"
}

# expect_exit STATUS: the program ended (within 10 s) with that status and reported nothing on
# its standard error.
expect_exit() {
  wait_file "$WORK/status" "status=" || { fail "the program did not end"; return 1; }
  grep -qx "status=$1" "$WORK/status" || fail "exit status $(cat "$WORK/status"), expected $1"
  if [ -s "$WORK/err" ] && [ "${2:-}" != "--stderr-ok" ]; then
    fail "the program wrote to its standard error: $(head -c 2000 "$WORK/err")"
  fi
  return 0
}

# expect_sane_terminal WHEN: the shell's terminal is back in its usual modes, the alternate
# screen is left, and the shell answers.
expect_sane_terminal() {
  [ "$(T display -p -t e2e '#{alternate_on}')" = 0 ] || fail "$1: the alternate screen is still on"
  rm -f "$WORK/stty"
  type_line "stty -a >'$WORK/stty.tmp'; mv '$WORK/stty.tmp' '$WORK/stty'"
  wait_file "$WORK/stty" "speed" || { fail "$1: the shell does not answer"; return; }
  for flag in icanon echo isig icrnl opost; do
    grep -qE "(^| )$flag( |;|\$)" "$WORK/stty" || fail "$1: terminal left with -$flag"
  done
}

# find_text TEXT: "X Y" (from 0, in cells) of the first place where TEXT is on the pane, or
# nothing.
find_text() {
  screen >"$WORK/find"
  row=$(grep -nF -- "$1" "$WORK/find" | head -1 | cut -d: -f1)
  [ -n "$row" ] || return 1
  line=$(sed -n "${row}p" "$WORK/find")
  prefix=${line%%"$1"*}
  col=$(printf '%s' "$prefix" | wc -m)
  echo "$col $((row - 1))"
}

# row_text Y: the pane's row Y (from 0).
row_text() { screen | sed -n "$(($1 + 1))p"; }

# sgr_row Y: row Y with its SGR sequences.
sgr_row() { screen_sgr | sed -n "$(($1 + 1))p"; }

# click X Y: the left button pressed and released on the cell (X, Y), counted from 0, as an
# SGR mouse report (1006) that the terminal sends for a click.
click() {
  sgr_mouse 0 "$1" "$2" M
  sgr_mouse 0 "$1" "$2" m
}

# sgr_mouse BUTTON X Y M|m: one SGR mouse report written into the pane.
sgr_mouse() {
  T send-keys -t e2e -l "$(printf '\033[<%d;%d;%d%s' "$1" $(($2 + 1)) $(($3 + 1)) "$4")"
}

# click_text TEXT [DX]: clicks the first cell of TEXT on the pane (or DX cells further right).
click_text() {
  pos=$(find_text "$1") || { fail "no '$1' on the screen to click"; return 1; }
  set -- "$1" "${2:-0}" $pos
  click $(($3 + $2)) "$4"
}

# buffer_count: how many paste buffers tmux holds (each OSC 52 makes one).
buffer_count() { T list-buffers 2>/dev/null | wc -l; }

# wait_buffers N: until tmux holds N paste buffers (5 s); false if it holds another number then.
wait_buffers() {
  i=0
  while [ "$(buffer_count)" -ne "$1" ] && [ $i -lt 100 ]; do
    sleep 0.05
    i=$((i + 1))
  done
  [ "$(buffer_count)" -eq "$1" ]
}

# buffer: the newest paste buffer's text.
buffer() { T show-buffer 2>/dev/null; }

# file_stamp FILE: its bytes' checksum and its modification time to the nanosecond.
file_stamp() { echo "$(cksum <"$1") $(stat -c '%y %s' "$1")"; }

# help_file NAME LINE...: writes a help file in $WORK from UTF-8 lines (◄ and ► become the
# bytes 17 and 16; other characters should be ASCII), each line ended by CR LF.
help_file() {
  out=$1
  shift
  : >"$out"
  for l in "$@"; do
    printf '%s\r\n' "$l" | sed "s/◄/$(printf '\021')/g; s/►/$(printf '\020')/g" >>"$out"
  done
}

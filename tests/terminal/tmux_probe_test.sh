#!/bin/sh
# SPDX-License-Identifier: MIT
# The terminal backend in a real terminal: tmux at 80x25 runs a shell, and the shell runs the
# probe program, which draws a frame and logs every input event it decodes. Keys, mouse reports
# and resizes go in through tmux; the screen comes back through capture-pane; every way out of
# the program must leave the shell's terminal as it was.
# Usage: tmux_probe_test.sh PATH/TO/term_probe. Exit 77 (skipped) without tmux.

set -u
PROBE=$1
if ! command -v tmux >/dev/null 2>&1; then
  echo "tmux is not installed: skipped"
  exit 77
fi

WORK=$(mktemp -d "${TMPDIR:-/tmp}/zavo-tmux.XXXXXX")
SOCKET="zavo-term-$$-$(date +%s)"
export LANG=C.UTF-8 LC_ALL=C.UTF-8
T() { tmux -u -L "$SOCKET" -f /dev/null "$@"; }
cleanup() {
  T kill-server >/dev/null 2>&1
  rm -f "${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/$SOCKET"
  rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP PIPE

FAILED=0
fail() {
  echo "FAIL: $*"
  FAILED=1
}

# wait_for FILE TEXT [-x]: up to 5 s for a fixed string (with -x: a whole line) in a file.
wait_for() {
  i=0
  while [ $i -lt 100 ]; do
    grep -qF ${3:-} -- "$2" "$1" 2>/dev/null && return 0
    sleep 0.05
    i=$((i + 1))
  done
  return 1
}

# wait_screen PATTERN: up to 5 s for a fixed string to appear on the pane.
wait_screen() {
  i=0
  while [ $i -lt 100 ]; do
    T capture-pane -p -t probe | grep -qF -- "$1" && return 0
    sleep 0.05
    i=$((i + 1))
  done
  return 1
}

# expect_log LINE: the probe logged that event.
expect_log() {
  wait_for "$WORK/log" "$1" -x || fail "no '$1' in the log: $(tr '\n' '|' <"$WORK/log")"
}

# start_probe ENV...: runs the probe from the shell with these environment settings.
start_probe() {
  rm -f "$WORK/log" "$WORK/status" "$WORK/err"
  T send-keys -t probe -l "env $* '$PROBE' '$WORK/log' 2>'$WORK/err'; echo status=\$? >'$WORK/status'"
  T send-keys -t probe Enter
}

# expect_exit STATUS: the probe ended with that status.
expect_exit() {
  wait_for "$WORK/status" "status=" || { fail "the probe did not end"; return; }
  grep -qx "status=$1" "$WORK/status" || fail "exit status $(cat "$WORK/status"), expected $1"
}

# expect_sane_terminal: the shell's terminal is back in its normal modes.
expect_sane_terminal() {
  rm -f "$WORK/stty"
  T send-keys -t probe -l "stty -a >'$WORK/stty.tmp'; mv '$WORK/stty.tmp' '$WORK/stty'"
  T send-keys -t probe Enter
  wait_for "$WORK/stty" "speed" || { fail "stty did not run: $1"; return; }
  for flag in icanon echo isig icrnl opost; do
    grep -qE "(^| )$flag( |\$)" "$WORK/stty" || fail "$1: terminal left with -$flag"
  done
}

T new-session -d -s probe -x 80 -y 25 "env PS1='$ ' ENV= sh -i" || { echo "cannot start tmux"; exit 1; }
T set-option -g window-size manual
wait_screen '$' || fail "no shell prompt"

# --- A terminfo entry without the modified keys (TERM=screen): xterm sequences parsed raw.
start_probe TERM=screen
wait_for "$WORK/log" "ready 80x25" || fail "probe did not start at 80x25: $(cat "$WORK/err")"
wait_screen "Probe" || fail "no frame on the screen"
T capture-pane -p -t probe >"$WORK/screen"
grep -qF "◄ ► ☺" "$WORK/screen" || fail "glyphs missing: $(sed -n 4p "$WORK/screen")"
grep -qF "╔═ Probe ═" "$WORK/screen" || fail "double box missing: $(sed -n 2p "$WORK/screen")"
grep -qF "┌────" "$WORK/screen" || fail "single box missing: $(sed -n 2p "$WORK/screen")"
T capture-pane -p -e -t probe >"$WORK/colours"
# Yellow on blue with 8 colours: bold (1) brown (33) on blue (44).
ESC=$(printf '\033')
for sgr in "1m" "33m" "44m"; do
  sed -n 4p "$WORK/colours" | grep -qF "$ESC[$sgr" ||
    fail "no yellow on blue (SGR $sgr): $(sed -n 4p "$WORK/colours" | od -c | head -3)"
done

for key in Tab BTab C-Home C-End M-x M-F4 Up Down Left Right S-Up Home End PageUp Delete F1 F12 Escape; do
  T send-keys -t probe "$key"
done
for line in "key Tab" "key Tab+Shift" "key Home+Ctrl" "key End+Ctrl" "key Char x+Alt" \
  "key F4+Alt" "key Up" "key Down" "key Left" "key Right" "key Up+Shift" "key Home" \
  "key End" "key PageUp" "key Delete" "key F1" "key F12" "key Escape"; do
  expect_log "$line"
done
# The log has them in the order sent.
tail -n +2 "$WORK/log" | head -3 | tr '\n' '|' | grep -qF "key Tab|key Tab+Shift|key Home+Ctrl|" ||
  fail "keys out of order: $(tr '\n' '|' <"$WORK/log")"

# A click written as an SGR mouse report (column 10, row 5).
T send-keys -t probe -H 1b 5b 3c 30 3b 31 30 3b 35 4d 1b 5b 3c 30 3b 31 30 3b 35 6d
expect_log "mouse press 1 9,4"
expect_log "mouse release 1 9,4"
T send-keys -t probe -H 1b 5b 3c 36 35 3b 33 3b 34 4d
expect_log "mouse wheeldown 0 2,3"
# paste_into_probe TEXT: tmux pastes a buffer, bracketed when the program asked for it.
paste_into_probe() {
  printf "$1" >"$WORK/pasted"
  T load-buffer -b probe "$WORK/pasted"
  T paste-buffer -p -d -b probe -t probe
}
# A paste is one event, however many keys its text holds.
paste_into_probe 'p\t\t\t\r'
expect_log "paste 5 bytes"
[ "$(grep -c "^key Tab$" "$WORK/log")" -le 1 ] || fail "a pasted Tab came as a key (the one Tab typed above aside)"

T resize-window -t probe -x 100 -y 30
expect_log "resize 100x30"
wait_screen "size 100x30" || fail "the screen was not drawn at the new size"
T resize-window -t probe -x 80 -y 25
expect_log "resize 80x25"

# Ctrl+Z stops it the way a shell expects (the shell goes on with the rest of the command line
# and sees status 128 + SIGTSTP); fg brings it back, redrawn.
T send-keys -t probe C-z
expect_exit 148
wait_screen "Stopped" || fail "Ctrl+Z did not stop the probe"
rm -f "$WORK/status"
expect_sane_terminal "while stopped"
T send-keys -t probe -l "fg"
T send-keys -t probe Enter
expect_log "redraw"
wait_screen "Probe" || fail "the frame was not redrawn after fg"
T send-keys -t probe -l "a"
expect_log "key Char a"
# Bracketed paste is on again after the stop.
paste_into_probe 'xyz\t'
expect_log "paste 4 bytes"
# SIGTSTP from outside does the same.
kill -s TSTP "$(sed -n 's/^ready .* pid \([0-9]*\)$/\1/p' "$WORK/log")"
i=0
while [ "$(T capture-pane -p -t probe | grep -c Stopped)" -lt 2 ] && [ $i -lt 100 ]; do
  sleep 0.05
  i=$((i + 1))
done
[ $i -lt 100 ] || fail "SIGTSTP did not stop the probe"
T send-keys -t probe -l "fg"
T send-keys -t probe Enter
i=0
while [ "$(grep -cx redraw "$WORK/log")" -lt 2 ] && [ $i -lt 100 ]; do
  sleep 0.05
  i=$((i + 1))
done
[ $i -lt 100 ] || fail "no redraw after the second fg: $(tr '\n' '|' <"$WORK/log")"

T send-keys -t probe C-c
expect_log "quit"
expect_log "exit"
wait_screen '$ ' >/dev/null
T capture-pane -p -t probe | grep -qF "Probe" && fail "the frame stayed on the shell's screen"
expect_sane_terminal "after Ctrl+C"

# --- An entry that knows them (tmux-256color): curses' key codes, 16 colours.
start_probe TERM=tmux-256color
wait_for "$WORK/log" "ready 80x25" || fail "probe did not start: $(cat "$WORK/err")"
wait_screen "light red" || fail "no frame (tmux-256color)"
T capture-pane -p -e -t probe >"$WORK/colours"
# Light red (ANSI bright red, 91) on light grey (47).
grep -qE "$ESC\\[([0-9;]*;)?91(;[0-9;]*)?m" "$WORK/colours" ||
  fail "no bright red with 16 colours: $(sed -n 4p "$WORK/colours" | od -c | head -5)"
for key in C-Home C-End M-F4 S-Left BTab; do T send-keys -t probe "$key"; done
for line in "key Home+Ctrl" "key End+Ctrl" "key F4+Alt" "key Left+Shift" "key Tab+Shift"; do
  expect_log "$line"
done
T send-keys -t probe q
expect_log "exit"
expect_exit 0
expect_sane_terminal "after q"

# --- SIGTERM and SIGHUP end it cleanly.
for sig in TERM HUP; do
  start_probe TERM=tmux-256color
  wait_for "$WORK/log" "ready" || { fail "probe did not start for SIG$sig"; continue; }
  pid=$(sed -n 's/^ready .* pid \([0-9]*\)$/\1/p' "$WORK/log")
  kill -s "$sig" "$pid"
  expect_log "quit"
  expect_log "exit"
  expect_exit 0
  expect_sane_terminal "after SIG$sig"
done

# --- A crash restores the terminal, says so, and dies of its signal.
start_probe TERM=tmux-256color
wait_for "$WORK/log" "ready" || fail "probe did not start for the crash"
T send-keys -t probe k
expect_exit 139
grep -qxF "zavo: internal error (signal 11); terminal restored" "$WORK/err" ||
  fail "crash report: $(cat "$WORK/err")"
expect_sane_terminal "after a crash"

# --- TERM=dumb: refused with a message, exit status 2, nothing sent to the terminal.
T pipe-pane -t probe -o "cat >'$WORK/dumb-output'"
start_probe TERM=dumb
expect_exit 2
T pipe-pane -t probe
grep -qxF "zavo: terminal type 'dumb' cannot position the cursor" "$WORK/err" ||
  fail "TERM=dumb message: $(cat "$WORK/err")"
grep -qF "open failed" "$WORK/log" || fail "TERM=dumb: the probe did not report the failure"
if [ -s "$WORK/dumb-output" ] && grep -qF "$ESC" "$WORK/dumb-output"; then
  fail "TERM=dumb wrote escape sequences: $(od -c "$WORK/dumb-output" | head -5)"
fi

# --- No UTF-8 (LANG=C): ASCII stand-ins for the glyphs.
start_probe TERM=tmux-256color LANG=C LC_ALL=C
wait_screen "Probe" || fail "no frame with LANG=C: $(cat "$WORK/err")"
T capture-pane -p -t probe >"$WORK/screen"
grep -qF "< > ? left right smile" "$WORK/screen" || fail "LANG=C glyphs: $(sed -n 4p "$WORK/screen")"
grep -qF "◄" "$WORK/screen" && fail "LANG=C still drew UTF-8 glyphs"
T send-keys -t probe q
expect_exit 0
expect_sane_terminal "after LANG=C"

if [ "$FAILED" -ne 0 ]; then
  echo "--- last screen:"
  T capture-pane -p -t probe
  exit 1
fi
echo "tmux smoke test passed"
exit 0

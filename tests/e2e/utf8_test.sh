#!/bin/sh
# SPDX-License-Identifier: MIT
# A help file written in UTF-8 in a real terminal (tmux, 80x25): in a UTF-8 locale the page shows
# its characters (accents, wide characters, both forms of link markers) and the stand-ins of the
# control and bidirectional code points; in the C locale the same page in ASCII stand-ins. In
# neither does a control code of the file reach the terminal: everything the pane is given is
# read back through pipe-pane.
# Usage: utf8_test.sh PATH/TO/zavo2

E2E_NAME=utf8
ZAVO2=$1
. "$(dirname "$0")/e2e_lib.sh"

mkdir "$WORK/u8"
# The volume: U+0001, U+0085 (C1), U+202E (right-to-left override) and ESC [31m in the third
# line, the two link forms in the second.
printf '%s\r\n' ".TOPIC:" "Contents" >"$WORK/u8/u8.txt"
printf 'Gr\303\274\303\237e: caf\303\251 \342\230\272 \346\274\242\345\255\227 end\r\n' >>"$WORK/u8/u8.txt"
printf 'Link: \342\227\204\303\234n\303\257code\342\226\272 and \021Other\020\r\n' >>"$WORK/u8/u8.txt"
printf 'Ctl: a\001b c\302\205d e\342\200\256f g\033[31mh\r\n' >>"$WORK/u8/u8.txt"
printf '%s\r\n' ".TOPIC:" "Ünïcode" "über alles" ".TOPIC:" "Other" "other page" >>"$WORK/u8/u8.txt"

# no_controls_given: the pane's output holds none of the file's control code points as
# themselves (nor an escape sequence of the file's).
no_controls_given() {
  grep -qF "end" "$WORK/output" || { fail "$1: pipe-pane caught nothing of the page"; return; }
  for seq in '\001' '\302\205' '\342\200\256' '\033\[31mh'; do
    if LC_ALL=C grep -q "$(printf "$seq")" "$WORK/output"; then
      fail "$1: the terminal was given the file's $seq: $(LC_ALL=C grep -ao ".\{0,8\}$(printf "$seq").\{0,8\}" "$WORK/output" | od -c | head -3)"
    fi
  done
}

e2e_start 80 25

# --- A UTF-8 locale: the characters themselves.
rm -f "$WORK/output"
T pipe-pane -t e2e -o "cat >'$WORK/output'"
run_program "$WORK/u8" "TERM=tmux-256color '$ZAVO2' u8.txt"
wait_screen "u8.txt: Contents" || fail "UTF-8: no start-up"
wait_screen "Grüße: café ☺ 漢字 end" || fail "UTF-8: the accented and wide characters are not shown"
wait_screen "Link: ◄Ünïcode► and ◄Other►" || fail "UTF-8: the link markers are not ◄ ►"
wait_screen "Ctl: a␁b c�d e�f g␛[31mh" || fail "UTF-8: the control code points have no stand-ins"
keys Tab
eventually link_lit "Ünïcode" || fail "UTF-8: Tab did not light the first link"
keys Tab
eventually link_lit "Other" || fail "UTF-8: a second Tab did not light the second link"
keys BTab Enter
wait_screen "u8.txt: Ünïcode" || fail "UTF-8: Enter did not follow the link (caption)"
wait_screen "über alles" || fail "UTF-8: Enter did not show the linked topic"
keys M-F4
expect_exit 0
T pipe-pane -t e2e
no_controls_given "UTF-8"
expect_sane_terminal "after the UTF-8 locale"

# --- The C locale: ASCII stand-ins, nothing but ASCII given to the terminal.
rm -f "$WORK/output"
T pipe-pane -t e2e -o "cat >'$WORK/output'"
run_program "$WORK/u8" "LANG=C LC_ALL=C TERM=tmux-256color '$ZAVO2' u8.txt"
wait_screen "u8.txt: Contents" || fail "C: no start-up"
wait_screen "Gruse: cafe ? ? ?  end" || fail "C: no ASCII stand-ins for the accented and wide characters: $(screen | grep -F Gr)"
wait_screen "Link: <Unicode> and <Other>" || fail "C: the link markers are not < >"
wait_screen "Ctl: a?b c?d e?f g?[31mh" || fail "C: the control code points have no stand-ins"
keys Tab Tab Enter
wait_screen "other page" || fail "C: Tab Tab Enter did not follow the second link"
keys M-F4
expect_exit 0
T pipe-pane -t e2e
no_controls_given "C"
# Past the escape sequences, the C locale's output is ASCII alone.
if LC_ALL=C tr -d '\033\r\n\b\a\016\017' <"$WORK/output" | LC_ALL=C grep -q '[^ -~]'; then
  fail "C: bytes outside ASCII reached the terminal: $(LC_ALL=C tr -d '\033\r\n\b\a\016\017' <"$WORK/output" | LC_ALL=C grep -ao '[^ -~]' | head -3 | od -c | head -2)"
fi
expect_sane_terminal "after the C locale"
e2e_finish

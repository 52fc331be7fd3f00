#!/bin/sh
# SPDX-License-Identifier: MIT
# zavo1's About banner in a real terminal (tmux, 80x25): clicks on the banner while its tune plays
# start the tune again rather than queueing tunes (the bells the pane is given are counted
# through pipe-pane: off a console each note is one bell), and Ctrl+C after a burst of clicks
# ends the program at once.
# Usage: about_tune_test.sh PATH/TO/zavo1

E2E_NAME=about_tune
ZAVO1=$1
. "$(dirname "$0")/e2e_lib.sh"

mkdir "$WORK/v1"
help_file "$WORK/v1/ZAVO1.TXT" ".TOPIC:" "Contents" "A page."

bells() { LC_ALL=C tr -cd '\007' <"$WORK/output" | wc -c; }

e2e_start 80 25

# --- Three clicks 0.3 s apart: two tunes cut at their first note, the last one whole (a tune
# is three notes, 2.4 s); queued, they would ring nine bells over 7 s.
rm -f "$WORK/output"
T pipe-pane -t e2e -o "cat >'$WORK/output'"
run_program "$WORK/v1" "TERM=tmux-256color '$ZAVO1'"
wait_screen "Presents:" || fail "no About window"
pos=$(find_text "Presents:") || fail "no banner"
set -- $pos
for i in 1 2 3; do
  click "$1" "$2"
  sleep 0.3
done
wait_screen "Close this window to go on reading." 4 || fail "the second box is not whole 4 s after the last click"
sleep 0.5
n=$(bells)
[ "$n" -ge 3 ] && [ "$n" -le 6 ] || fail "three clicks rang $n bells (5 for tunes that start again, 9 queued)"
keys M-o M-F4
expect_exit 0
T pipe-pane -t e2e
expect_sane_terminal "after the clicks"

# --- Ctrl+C after ten clicks: the program ends at once, not after ten tunes (24 s).
run_program "$WORK/v1" "TERM=tmux-256color '$ZAVO1'"
wait_screen "Presents:" || fail "no About window the second time"
for i in 1 2 3 4 5 6 7 8 9 10; do click "$1" "$2"; done
start=$(date +%s%N)
keys C-c
wait_file "$WORK/status" "status=" || fail "Ctrl+C after ten clicks did not end the program within 10 s"
took=$((($(date +%s%N) - start) / 1000000))
[ "$took" -lt 3000 ] || fail "Ctrl+C after ten clicks took $took ms"
expect_sane_terminal "after Ctrl+C"
e2e_finish

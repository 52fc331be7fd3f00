#!/bin/sh
# SPDX-License-Identifier: MIT
# The find bar's count of its matches in a real terminal (tmux, 80x25), on a generated topic of
# a million lines: a word typed one key at a time with pauses and all at once shows its first
# match at once and then "1 of N", N the count grep makes of the same file; each key's count is
# its own word's (a key typed on a count under way stops it); n goes round the end with the
# count in its note.
# Usage: find_bar_count_test.sh PATH/TO/zavo2

E2E_NAME=find_bar_count
ZAVO2=$1
. "$(dirname "$0")/e2e_lib.sh"

LINES_IN_TOPIC=1000000
mkdir "$WORK/big"
awk -v n=$LINES_IN_TOPIC 'BEGIN {
  printf ".TOPIC:\r\nContents\r\n"
  for (i = 1; i <= n; i++) {
    if (i % 1000 == 0) printf "row %d has a Needle in it\r\n", i
    else if (i % 700 == 0) printf "row %d needs more hay\r\n", i
    else printf "row %d hay\r\n", i
  }
}' >"$WORK/big/BIG.TXT"
# What the bar should count: the places a word stands, letter case aside, as grep finds them.
count_of() { grep -o -i -F -- "$1" "$WORK/big/BIG.TXT" | wc -l | tr -d ' '; }
NEEDLE=$(count_of needle)
NEED=$(count_of need)
[ "$NEEDLE" -gt 0 ] && [ "$NEED" -gt "$NEEDLE" ] || { echo "the generated topic is not as meant"; exit 1; }

# bar_counts TEXT COUNT: the find bar's row holds TEXT and, at its end, COUNT.
# (the bar ends at the scroll bar's edge).
bar_counts() { screen | grep -qE "Find: +$1 .* $2([^0-9]|$)"; }
# note_counts TEXT COUNT: the same for the note that n and N leave when they go round.
note_counts() { screen | grep -qE "Wrapped: +$1 .* $2([^0-9]|$)"; }

# type_word WORD slow|paste: WORD goes into the open bar one key at a time with pauses, or at once.
type_word() {
  if [ "$2" = slow ]; then
    rest=$1
    while [ -n "$rest" ]; do
      sleep 0.3
      T send-keys -t e2e -l "$(printf '%s' "$rest" | cut -c1)"
      rest=$(printf '%s' "$rest" | cut -c2-)
    done
  else
    T send-keys -t e2e -l "$1"
  fi
}

e2e_start 80 25
run_program "$WORK/big" "TERM=tmux-256color '$ZAVO2' BIG.TXT"
wait_screen "row 1 hay" || fail "the topic is not shown: $(screen)"

for how in slow paste; do
  keys /
  wait_screen "Find:" || fail "$how: / did not open the find bar"
  type_word need "$how"
  eventually bar_counts need "1 of $NEED" ||
    fail "$how: 'need' does not show '1 of $NEED': $(screen | grep -E 'Find|found')"
  screen | grep -qF "row 700 needs more hay" || fail "$how: the first match of 'need' is not on the page"
  type_word le "$how"
  eventually bar_counts needle "1 of $NEEDLE" ||
    fail "$how: 'needle' does not show '1 of $NEEDLE': $(screen | grep -E 'Find|found')"
  screen | grep -qF "row 1000 has a Needle" || fail "$how: the first match of 'needle' is not on the page"
  keys Enter
  wait_gone "Find:" || fail "$how: Enter did not close the bar"
  # N from the first match goes round the start to the last, and its note says so.
  keys N
  eventually note_counts needle "$NEEDLE of $NEEDLE" ||
    fail "$how: N round the start does not show '$NEEDLE of $NEEDLE': $(screen | grep -E 'Wrapped|Find')"
  screen | grep -qF "row $LINES_IN_TOPIC has a Needle" || fail "$how: N did not show the last match"
  keys Escape
  settle
  keys C-Home  # the next round's bar finds from the topic's top again
  wait_screen "row 1 hay" || fail "$how: Ctrl+Home did not go to the top"
done

keys M-F4
expect_exit 0
expect_sane_terminal "after zavo2"
e2e_finish

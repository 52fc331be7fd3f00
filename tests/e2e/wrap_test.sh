#!/bin/sh
# SPDX-License-Identifier: MIT
# w wraps the long lines of the page in a real terminal (tmux, 80x25), in zavo2 on a copy of its
# bundled help: the character chart's lines, up to 102 cells on a page of 64, are cut at the
# page's edge until w, and shown whole on the rows they need after it; w again cuts them again.
# The keys go in one at a time with pauses, as people type, and all at once, as a paste sends
# them; --wrap starts wrapped.
# Usage: wrap_test.sh PATH/TO/zavo2 PATH/TO/docs

E2E_NAME=wrap
ZAVO2=$1
DOCS=$2
. "$(dirname "$0")/e2e_lib.sh"

mkdir "$WORK/docs"
cp "$DOCS/ZAVO2.TXT" "$WORK/docs/"

# The ends of lines on the first page, each past the page's 64th cell.
ENDS="Home) 2F_/ 3F_?"

# whole: every end is on the screen; cut: none is.
whole() {
  for e in $ENDS; do screen | grep -qF -- "$(printf '%s' "$e" | tr _ ' ')" || return 1; done
}
cut_off() {
  for e in $ENDS; do screen | grep -qF -- "$(printf '%s' "$e" | tr _ ' ')" && return 1; done
  return 0
}

e2e_start 80 25

run_program "$WORK/docs" "TERM=tmux-256color '$ZAVO2' -t 'Character chart'"
wait_screen "Help: Character chart" || fail "no 'Help: Character chart' caption"
settle
cut_off || fail "the chart's lines are not cut before w: $(screen)"

# One key at a time, with pauses.
keys w
eventually whole || fail "w did not wrap the lines: $(screen)"
screen | grep -qF "CHARACTER CHART     (wider than the page: scroll right with" ||
  fail "the first line does not wrap at a space"
sleep 0.4
keys Right
sleep 0.4
whole || fail "Right scrolled a wrapped page sideways: $(screen)"
keys w
eventually cut_off || fail "w again did not cut the lines: $(screen)"
sleep 0.4
keys w
eventually whole || fail "a third w did not wrap the lines"

# All at once: three more presses leave it unwrapped, and the page still answers.
T send-keys -t e2e -l "www"
settle
cut_off || fail "www at once did not end unwrapped: $(screen)"
T send-keys -t e2e -l "w"
eventually whole || fail "w after www did not wrap"
keys C-End
eventually wait_screen "See also:" || fail "Ctrl+End did not reach the topic's end"
keys M-F4
expect_exit 0
expect_sane_terminal "after zavo2"

# --wrap: wrapped from the first page.
run_program "$WORK/docs" "TERM=tmux-256color '$ZAVO2' --wrap -t 'Character chart'"
wait_screen "Help: Character chart" || fail "--wrap: no 'Help: Character chart' caption"
eventually whole || fail "--wrap: the first page is not wrapped: $(screen)"
keys M-F4
expect_exit 0
expect_sane_terminal "after zavo2 --wrap"
e2e_finish

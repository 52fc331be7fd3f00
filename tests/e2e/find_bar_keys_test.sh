#!/bin/sh
# SPDX-License-Identifier: MIT
# The find bar keeps every key until Enter or Escape, in a real terminal (tmux, 80x25), in both
# viewers on copies of their bundled help: / and a word whose first letters find a match further
# down the page, typed one key at a time with pauses as people type and all at once as a paste
# sends it. The bar shows the whole word, no dialog opens (p is Copy in the page), and Backspace
# takes letters back off the bar.
# Usage: find_bar_keys_test.sh PATH/TO/zavo1 PATH/TO/zavo2 PATH/TO/docs

E2E_NAME=find_bar_keys
ZAVO1=$1
ZAVO2=$2
DOCS=$3
. "$(dirname "$0")/e2e_lib.sh"

mkdir "$WORK/docs"
cp "$DOCS/ZAVO1.TXT" "$DOCS/ZAVO2.TXT" "$WORK/docs/"

# bar_shows TEXT: the find bar's row holds its prompt and exactly TEXT after it.
bar_shows() { screen | grep -qE "(Find|Not found|Wrapped): +$1 "; }

# no_dialog WHEN: the help window is alone on the screen (no Copy, Search or History dialog, no
# message box) and still shows Contents.
no_dialog() {
  screen | grep -qE "Select text to copy|Select topic|OK" && fail "$1: a dialog opened: $(screen)"
  screen | grep -qF "Contents" || fail "$1: the help window no longer shows Contents"
}

# find_word WORD slow|paste WHEN: / opens the bar, WORD goes in, two Backspaces, Escape.
find_word() {
  keys /
  wait_screen "Find:" || { fail "$3: / did not open the find bar"; return; }
  if [ "$2" = slow ]; then
    rest=$1
    while [ -n "$rest" ]; do
      sleep 0.4
      T send-keys -t e2e -l "$(printf '%s' "$rest" | cut -c1)"
      rest=$(printf '%s' "$rest" | cut -c2-)
    done
  else
    T send-keys -t e2e -l "$1"
  fi
  eventually bar_shows "$1" || fail "$3: the bar does not show '$1': $(screen | grep -E 'Find|found|Wrapped')"
  no_dialog "$3"
  keys BSpace
  sleep 0.4
  keys BSpace
  short=$(printf '%s' "$1" | sed 's/..$//')
  eventually bar_shows "$short" || fail "$3: Backspace did not make the bar '$short'"
  no_dialog "$3 after Backspace"
  keys Escape
  wait_gone "Find:" || fail "$3: Escape did not close the bar"
  settle  # an Escape and a letter close together would be Alt and the letter
}

e2e_start 80 25

# --- zavo2: "example", whose match scrolls the page at "exa".
run_program "$WORK/docs" "TERM=tmux-256color '$ZAVO2'"
wait_screen "Help: Contents" || fail "zavo2: no 'Help: Contents' caption"
find_word example slow "zavo2, one key at a time"
find_word example paste "zavo2, all at once"
keys M-F4
expect_exit 0
expect_sane_terminal "after zavo2"

# --- zavo1: "printer", whose first letters find "printing" further down the page.
run_program "$WORK/docs" "TERM=tmux-256color '$ZAVO1'"
wait_screen "About KRUB" || fail "zavo1: no About window"
keys M-o
wait_gone "About KRUB" || fail "zavo1: Alt+O did not close the About window"
find_word printer slow "zavo1, one key at a time"
find_word printer paste "zavo1, all at once"
keys M-F4
expect_exit 0
expect_sane_terminal "after zavo1"
e2e_finish

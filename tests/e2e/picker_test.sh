#!/bin/sh
# SPDX-License-Identifier: MIT
# The topic picker and the Search list's typed prefix in a real terminal (tmux, 80x25), zavo2 on
# a small help file: : and Ctrl+G open the picker, a part of a name typed one key at a time with
# pauses and all at once as a paste sends it lists the names that match, Enter shows the topic,
# Escape cancels; in the Search list (S) letters typed within a second go to the first name
# starting with them all, and a letter after a longer pause stands alone.
# Usage: picker_test.sh PATH/TO/zavo2

E2E_NAME=picker
ZAVO2=$1
. "$(dirname "$0")/e2e_lib.sh"

mkdir "$WORK/docs"
help_file "$WORK/docs/ZAVO2.TXT" ".TOPIC:" "Contents" "The start." ".TOPIC:" "Release notes" "Notes." \
  ".TOPIC:" "ls invocation" "How to call ls." ".TOPIC:" "Screen sizes" "Sizes." ".TOPIC:" "Scrolling" \
  "Scrolled." ".TOPIC:" "scr" "Exactly." ".TOPIC:" "Copying" "Copied."

# pick KEY TEXT slow|paste TOPIC WHEN: KEY opens the picker, TEXT goes in, Enter shows TOPIC.
pick() {
  keys "$1"
  wait_screen "Go to Topic" || { fail "$5: $1 did not open the picker"; return; }
  if [ "$3" = slow ]; then type_slowly "$2"; else T send-keys -t e2e -l "$2"; fi
  wait_screen "1 of 7 topics" || fail "$5: '$2' does not list one name: $(screen)"
  screen | grep -qF "$4" || fail "$5: '$4' is not listed"
  keys Enter
  wait_gone "Go to Topic" || fail "$5: Enter did not close the picker"
  wait_screen "Help: $4" || fail "$5: Enter did not show $4: $(screen)"
}

# search TEXT slow|paste TOPIC WHEN: S opens the Search list, TEXT goes in, Enter shows TOPIC.
search() {
  keys s
  wait_screen "Select topic" || { fail "$4: S did not open the Search list"; return; }
  if [ "$2" = slow ]; then type_slowly "$1"; else T send-keys -t e2e -l "$1"; fi
  settle
  keys Enter
  wait_gone "Select topic" || fail "$4: Enter did not close the Search list"
  wait_screen "Help: $3" || fail "$4: '$1' did not show $3: $(screen)"
}

e2e_start 80 25
run_program "$WORK/docs" "TERM=tmux-256color '$ZAVO2'"
wait_screen "Help: Contents" || fail "no 'Help: Contents' caption"

pick : "invo" slow "ls invocation" "one key at a time"
pick C-g "olli" paste "Scrolling" "all at once, after Ctrl+G"

# A name nothing matches, then Escape: the page stays on its topic.
keys :
wait_screen "Go to Topic" || fail ": did not open the picker again"
T send-keys -t e2e -l "xyz"
wait_screen "No topic name matches." || fail "'xyz' matches: $(screen)"
keys Escape
wait_gone "Go to Topic" || fail "Escape did not close the picker"
screen | grep -qF "Help: Scrolling" || fail "Escape changed the topic: $(screen)"
settle

search "Scre" slow "Screen sizes" "Search list, one key at a time"
search "Scre" paste "Screen sizes" "Search list, all at once"
# A pause of more than a second: c stands alone and goes to the first name with C.
keys s
wait_screen "Select topic" || fail "S did not open the Search list"
T send-keys -t e2e -l "S"
sleep 1.5
T send-keys -t e2e -l "c"
settle
keys Enter
wait_screen "Help: Contents" || fail "S, a pause and c did not go to Contents: $(screen)"

keys M-F4
expect_exit 0
expect_sane_terminal "after zavo2"
e2e_finish

#!/bin/sh
# SPDX-License-Identifier: MIT
# An Info manual and a Markdown document opened in a real terminal (tmux, 80x25): zavo2 NAME
# finds the manual on INFOPATH (a directory of the test's own), converts it and shows it with
# its file's name in the caption; the topic picker, typed into one key at a time with pauses and
# all at once, goes to its nodes; a link is followed. Under --watch a Markdown document saved
# while it is shown is converted again and shown at once.
# Usage: open_source_test.sh PATH/TO/zavo2

E2E_NAME=open_source
ZAVO2=$1
. "$(dirname "$0")/e2e_lib.sh"

mkdir "$WORK/info" "$WORK/docs"
US=$(printf '\037')
{
  printf 'This is coreutils.info, made for a test.\n'
  printf '%s\nFile: coreutils.info,  Node: Top,  Next: ls invocation,  Up: (dir)\n\n' "$US"
  printf 'The small coreutils\n\n* Menu:\n\n* ls invocation::    List files.\n* sort invocation::  Sort lines.\n\n'
  printf '%s\nFile: coreutils.info,  Node: ls invocation,  Next: sort invocation,  Prev: Top,  Up: Top\n\n' "$US"
  printf 'ls lists the widgets of a directory; see *note sort invocation::.\n'
  printf '%s\nFile: coreutils.info,  Node: sort invocation,  Prev: ls invocation,  Up: Top\n\n' "$US"
  printf 'sort puts the gadgets of its lines in order.\n'
} >"$WORK/info/coreutils.info"

# pick TEXT slow|paste TOPIC: the picker, TEXT typed into it, Enter shows TOPIC.
pick() {
  keys :
  wait_screen "Go to Topic" || { fail "$2: : did not open the picker"; return; }
  if [ "$2" = slow ]; then type_slowly "$1"; else T send-keys -t e2e -l "$1"; fi
  wait_screen "1 of 3 topics" || fail "$2: '$1' does not list one name: $(screen)"
  keys Enter
  wait_gone "Go to Topic" || fail "$2: Enter did not close the picker"
  wait_screen "coreutils.info: $3" || fail "$2: '$1' did not show $3: $(screen)"
}

e2e_start 80 25
run_program "$WORK/docs" "INFOPATH='$WORK/info' XDG_CACHE_HOME='$WORK/cache' TERM=tmux-256color '$ZAVO2' coreutils"
wait_screen "coreutils.info: Contents" || fail "the caption does not name the manual: $(screen)"
wait_screen "The small coreutils" || fail "the Top node is not shown as Contents"
screen | grep -qF "/proc/self" && fail "the caption names the kept file: $(screen)"

pick "sort" slow "sort invocation"
wait_screen "sort puts the gadgets" || fail "the sort node's text is not shown"
pick "ls inv" paste "ls invocation"
wait_screen "ls lists the widgets" || fail "the ls node's text is not shown"
# The *note is a link: Tab selects the first link of the page, the walk goes on to the note's.
keys Tab
settle
i=0
while [ $i -lt 6 ] && ! link_lit "sort invocation"; do
  keys Tab
  settle
  i=$((i + 1))
done
link_lit "sort invocation" || fail "Tab never selects the note's link: $(screen)"
keys Enter
wait_screen "coreutils.info: sort invocation" || fail "Enter did not follow the note: $(screen)"
keys q
expect_exit 0
expect_sane_terminal "after zavo2 coreutils"

# A Markdown document under --watch: a save is converted again.
printf '# Guide\n\nThe first words.\n\n## Usage\n\nRun it.\n' >"$WORK/docs/guide.md"
run_program "$WORK/docs" "XDG_CACHE_HOME='$WORK/cache' TERM=tmux-256color '$ZAVO2' --watch guide.md"
wait_screen "guide.md: Contents" || fail "the caption does not name the document: $(screen)"
keys :
wait_screen "Go to Topic" || fail ": did not open the picker on the document"
type_slowly "Gui"
keys Enter
wait_screen "The first words." || fail "the Guide topic is not shown: $(screen)"
sleep 1
printf '# Guide\n\nThe second words.\n\n## Usage\n\nRun it.\n' >"$WORK/docs/guide.md.new"
mv "$WORK/docs/guide.md.new" "$WORK/docs/guide.md"
wait_screen "The second words." || fail "the save was not shown: $(screen)"
screen | grep -qF "guide.md: Guide" || fail "the save moved the page off its topic: $(screen)"
keys q
expect_exit 0
expect_sane_terminal "after zavo2 --watch guide.md"
e2e_finish

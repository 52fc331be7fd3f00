#!/bin/sh
# SPDX-License-Identifier: MIT
# Live preview in a real terminal (tmux, 80x25): zavo2 --watch on a help file that is saved
# under it as an editor saves, by writing a new file and renaming it over the old one. A good
# save shows at once on the same topic; a half-written one (no topic yet) leaves the page and
# says so in the caption; the next good save without the topic brings Contents and a message;
# a save under Find in All Topics lists the new version's lines.
# Usage: watch_test.sh PATH/TO/zavo2

E2E_NAME=watch
ZAVO2=$1
. "$(dirname "$0")/e2e_lib.sh"

mkdir "$WORK/docs"
# save FILE LINE...: the help file from its lines (CR LF ends; \021 and \020 are the markers),
# written beside it and renamed over it.
save() {
  f=$1
  shift
  printf '%b\r\n' "$@" >"$f.new"
  mv "$f.new" "$f"
}
HELP=$WORK/docs/mine.txt
save "$HELP" '.TOPIC:' 'Contents' 'Read \021Second\020.' '.TOPIC:' 'Second' 'The first draft.'

e2e_start 80 25
run_program "$WORK/docs" "TERM=tmux-256color '$ZAVO2' --watch mine.txt"
wait_screen "Contents" || fail "the viewer did not start on Contents"
keys Tab Enter
wait_screen "The first draft." || fail "the link did not lead to Second"

save "$HELP" '.TOPIC:' 'Contents' 'Read \021Second\020.' '.TOPIC:' 'Second' 'The second draft.'
wait_screen "The second draft." || fail "a save did not show on the same topic"

printf 'half written, no topic yet\r\n' >"$HELP"
wait_screen "not reloaded" || fail "a file without topics did not say so in the caption"
screen | grep -qF "The second draft." || fail "the last good version left the screen"

save "$HELP" '.TOPIC:' 'Contents' 'Only this now.'
wait_screen "no longer in the help file" || fail "no message for the topic gone"
keys Enter
wait_screen "Only this now." || fail "Contents of the new version is not shown"
wait_gone "not reloaded" || fail "the caption still says the file was not reloaded"

# Find in all topics lists the lines of the version saved under it, not those of the one before.
save "$HELP" '.TOPIC:' 'Contents' 'A needle here.' '.TOPIC:' 'Second' 'needle one' 'needle two' \
    '.TOPIC:' 'Third' 'a needle too'
wait_screen "A needle here." || fail "the version with needles is not shown"
keys F
wait_screen "Find in All Topics" || fail "F did not open Find in All Topics"
for k in n e e d l e; do
  keys "$k"
  sleep 0.2
done
keys Enter
wait_screen "4 lines found" || fail "the search did not list the four lines"
save "$HELP" '.TOPIC:' 'Contents' 'Nothing here.' '.TOPIC:' 'Second' 'needle only'
wait_screen "The help file has changed: 1 line found" || fail "the dialog did not search the new version"
screen | grep -qF "Third" && fail "a line of the version before is still listed"
keys Enter
wait_screen "needle only" || fail "the line listed did not show its topic"
wait_gone "Find in All Topics" || fail "the dialog stayed"
screen | grep -qF "Help: mine.txt: Second" || fail "the caption does not name Second"

keys M-F4
expect_exit 0
expect_sane_terminal "after Alt+F4"
e2e_finish

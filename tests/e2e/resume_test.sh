#!/bin/sh
# SPDX-License-Identifier: MIT
# Where the reader left off, in a real terminal (tmux, 80x25), zavo2 on a small help file with
# XDG_STATE_HOME in the test's own directory: a run with --resume follows a link, scrolls (keys
# one at a time with pauses, and all at once) and quits; the next --resume shows the same topic
# from the same line, and Back goes where it went before. m marks a place and ' goes back to it
# in a later run. A run without --resume and without marks writes no state; -t wins over the
# place kept; --resume goes with --watch and from ZAVO_OPTIONS.
# Usage: resume_test.sh PATH/TO/zavo2

E2E_NAME=resume
ZAVO2=$1
. "$(dirname "$0")/e2e_lib.sh"

mkdir "$WORK/docs" "$WORK/plain"
long=""
i=1
while [ $i -le 60 ]; do
  long="$long
Row $i of the long topic."
  i=$((i + 1))
done
IFS='
'
help_file "$WORK/docs/ZAVO2.TXT" ".TOPIC:" "Contents" "Start here: ◄Long topic► or ◄Other►." \
  ".TOPIC:" "Long topic" $long ".TOPIC:" "Other" "The other topic."
unset IFS
STATE="$WORK/state"

# viewer ARGS...: zavo2 with ARGS from the help file's directory, its state in $STATE.
viewer() {
  run_program "$WORK/docs" "XDG_STATE_HOME='$STATE' TERM=tmux-256color '$ZAVO2' $*"
}

quit() {
  settle
  keys q
  expect_exit 0
}

# quit_with_stderr: as quit, the program's standard error read by the caller.
quit_with_stderr() {
  settle
  keys q
  expect_exit 0 --stderr-ok
}

e2e_start 80 25

# A run with neither --resume nor a mark keeps nothing.
viewer
wait_screen "Help: Contents" || fail "no 'Help: Contents' caption"
keys Tab Enter
wait_screen "Help: Long topic" || fail "Tab and Enter did not follow the link"
quit
[ -e "$STATE" ] && fail "a run without --resume and without marks wrote $(find "$STATE")"

# Read, follow a link, scroll one key at a time and all at once, quit.
viewer --resume
wait_screen "Help: Contents" || fail "--resume without a state did not open Contents"
keys Tab Enter
wait_screen "Help: Long topic" || fail "Tab and Enter did not follow the link with --resume"
type_slowly "jjjj"
T send-keys -t e2e -l "jjjjjj"
wait_screen "Row 11 of the long topic." || fail "j did not scroll"
wait_screen_re "11/60 " || fail "the frame does not show line 11: $(screen)"
settle
first=$(screen | grep -F "Row " | head -1)
quit
ls "$STATE"/zavo/*.state >/dev/null 2>&1 || fail "no state file after --resume"

# The next run shows the same screen; Back goes to Contents.
viewer --resume
wait_screen "Help: Long topic" || fail "--resume did not open the topic left: $(screen)"
wait_screen_re "11/60 " || fail "--resume did not open at line 11: $(screen)"
settle
[ "$(screen | grep -F "Row " | head -1)" = "$first" ] || fail "the first row differs: $(screen)"
keys b
wait_screen "Help: Contents" || fail "Back after --resume did not go to Contents: $(screen)"
# m marks Contents' first line, the note says so; the state is written at once.
keys m
wait_screen "Marked:" || fail "m showed no note: $(screen)"
wait_screen "Contents (line 1)" || fail "the note does not name the place: $(screen)"
grep -q "^mark 1 Contents" "$STATE"/zavo/*.state || fail "the mark is not in the state file"
# m again at the same place takes the mark away, and again sets it.
keys m
wait_screen "Unmarked:" || fail "m at a marked place did not take the mark away: $(screen)"
grep -q "^mark " "$STATE"/zavo/*.state && fail "the mark taken away is still in the state file"
keys m
wait_screen "Marked:" || fail "m did not mark the place again"
quit

# Without --resume: Contents, as always; the marks of the last run are there.
before=$(file_stamp "$STATE"/zavo/*.state)
viewer
wait_screen "Help: Contents" || fail "a run without --resume did not open Contents"
keys Tab Enter
wait_screen "Help: Long topic" || fail "Tab and Enter did not follow the link"
keys "'"
wait_screen "Bookmarks" || fail "' did not open the Bookmarks list: $(screen)"
screen | grep -qF "Contents (line 1)" || fail "the mark is not listed: $(screen)"
keys Enter
wait_screen "Help: Contents" || fail "Enter in Bookmarks did not go back to the mark: $(screen)"
quit
[ "$(file_stamp "$STATE"/zavo/*.state)" = "$before" ] || fail "a run without --resume rewrote the state"

# -t wins over the place kept, and Back goes to that place.
viewer --resume -t Other
wait_screen "Help: Other" || fail "-t Other did not win over --resume: $(screen)"
keys b
wait_screen "Help: Contents" || fail "Back after -t did not go to the place kept: $(screen)"
quit

# From ZAVO_OPTIONS, with --watch: the place comes back, and a save keeps it.
viewer --resume -t "'Long topic'"
wait_screen "Help: Long topic" || fail "-t 'Long topic' did not open it"
T send-keys -t e2e -l "jjjjjjjjjjjjjjjjjjj"
wait_screen_re "20/60 " || fail "j did not scroll to line 20: $(screen)"
quit
run_program "$WORK/docs" "ZAVO_OPTIONS=--resume XDG_STATE_HOME='$STATE' TERM=tmux-256color '$ZAVO2' --watch"
wait_screen "Help: Long topic" || fail "ZAVO_OPTIONS=--resume with --watch did not open the topic left"
wait_screen_re "20/60 " || fail "ZAVO_OPTIONS=--resume did not open at line 20: $(screen)"
printf '.TOPIC:\r\nAdded\r\nA new topic.\r\n' >>"$WORK/docs/ZAVO2.TXT"
sleep 1
settle
screen | grep -qF "Help: Long topic" || fail "a save under --watch lost the topic: $(screen)"
screen | grep -qE "20/60 " || fail "a save under --watch lost the line: $(screen)"
quit
# A damaged state file: one line on standard error before the window, which opens as without
# one; the window's close writes a sound one over it.
statefile=$(ls "$STATE"/zavo/*.state)
printf 'zavo-reading-state 1\nfile %s/docs/ZAVO2.TXT\nline twelve\n' "$WORK" >"$statefile"
viewer --resume
wait_screen "Help: Contents" || fail "a damaged state did not open Contents: $(screen)"
quit_with_stderr
[ "$(wc -l <"$WORK/err")" = 1 ] || fail "a damaged state printed: $(cat "$WORK/err")"
grep -qF "zavo2: the reading state $statefile is not used: line 3 is damaged" "$WORK/err" ||
  fail "a damaged state printed: $(cat "$WORK/err")"
grep -q "^history Contents" "$statefile" || fail "the close did not write a sound state over the damaged one"

# A state directory that cannot be made: one line when the window has closed, status 0.
: >"$WORK/blocker"
run_program "$WORK/docs" "XDG_STATE_HOME='$WORK/blocker' TERM=tmux-256color '$ZAVO2' --resume"
wait_screen "Help: Contents" || fail "an unwritable state directory kept the window from opening"
quit_with_stderr
[ "$(wc -l <"$WORK/err")" = 1 ] || fail "an unwritable state directory printed: $(cat "$WORK/err")"
grep -qF "zavo2: cannot keep the reading state in $WORK/blocker/zavo: Not a directory" "$WORK/err" ||
  fail "an unwritable state directory printed: $(cat "$WORK/err")"

# Standard input has no path to keep a state under.
rm -rf "$STATE"
run_program "$WORK/plain" "XDG_STATE_HOME='$STATE' TERM=tmux-256color '$ZAVO2' --resume - <'$WORK/docs/ZAVO2.TXT'"
wait_screen "Help: " || fail "--resume - did not open the window"
keys m
quit
[ -e "$STATE" ] && fail "standard input left a reading state: $(find "$STATE")"
expect_sane_terminal "after --resume"

e2e_finish

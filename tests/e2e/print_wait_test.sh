#!/bin/sh
# SPDX-License-Identifier: MIT
# A print spooler that hangs, in a real terminal (tmux, 80x25): zavo2 prints from the Copy
# dialog's print bar with a fake lp first in PATH that takes the text, starts a process of its
# own and never ends. Escape stops the wait at once with a message, Ctrl+C ends the program,
# and after the wait runs out OK leaves the spooler running only until the viewer ends: every
# way, the spooler and what it started are gone afterwards.
# Usage: print_wait_test.sh PATH/TO/zavo2

E2E_NAME=print_wait
ZAVO2=$1
. "$(dirname "$0")/e2e_lib.sh"

mkdir "$WORK/docs" "$WORK/bin"
help_file "$WORK/docs/ZAVO2.TXT" ".TOPIC:" "Contents" "A line to print."
cat >"$WORK/bin/lp" <<LP
#!/bin/sh
echo \$\$ >'$WORK/lp.pid'
/bin/cat >'$WORK/lp.got'
/bin/sleep 1000 &
echo \$! >'$WORK/lp.child'
wait
LP
chmod 0755 "$WORK/bin/lp"

# spooler_gone WHEN: neither the fake lp nor its child runs any more (5 s to go).
spooler_gone() {
  for file in lp.pid lp.child; do
    pid=$(cat "$WORK/$file" 2>/dev/null)
    [ -n "$pid" ] || { fail "$1: the fake lp did not write $file"; continue; }
    i=0
    while kill -0 "$pid" 2>/dev/null && [ $i -lt 50 ]; do
      sleep 0.1
      i=$((i + 1))
    done
    kill -0 "$pid" 2>/dev/null && { fail "$1: the spooler's process $pid ($file) is still running"; kill "$pid"; }
  done
  rm -f "$WORK/lp.pid" "$WORK/lp.child" "$WORK/lp.got"
}

# print_now: the Copy dialog's print bar, once the spooler has the text.
print_now() {
  keys p
  wait_screen "Select text to copy to the Clipboard:" || fail "no Copy dialog"
  keys M-i
  wait_file "$WORK/lp.child" "" || fail "the fake lp did not start"
}

e2e_start 80 25
run_program "$WORK/docs" "PATH='$WORK/bin:/usr/bin:/bin' TERM=tmux-256color '$ZAVO2'"
wait_screen "Help: Contents" || fail "no start-up"

# --- Escape while the spooler hangs: a message at once, the spooler stopped.
print_now
grep -qF "A line to print." "$WORK/lp.got" || fail "the fake lp did not get the text"
sleep 0.5
keys Escape
wait_screen "Printing stopped: lp did not finish and was stopped." 3 || fail "Escape did not stop the wait"
spooler_gone "Escape"
keys Enter
wait_screen "Select text to copy to the Clipboard:" || fail "the Copy dialog did not come back after the message"
keys Escape
wait_gone "Select text to copy to the Clipboard:" || fail "Escape did not close the Copy dialog"

# --- The wait runs out (10 s): OK leaves the spooler running, and quitting the viewer stops it.
print_now
wait_screen "The printer did not finish: lp is still running" 15 || fail "no message when the wait ran out"
pid=$(cat "$WORK/lp.pid")
kill -0 "$pid" 2>/dev/null || fail "OK is to leave the spooler running, but it is gone already"
keys Enter
wait_gone "The printer did not finish" || fail "Enter did not close the message"
keys Escape
wait_gone "Select text to copy to the Clipboard:" || fail "Escape did not close the Copy dialog"
keys C-c
wait_file "$WORK/status" "status=" || fail "Ctrl+C did not end the viewer"
spooler_gone "after the viewer ended"

# --- Ctrl+C while the spooler hangs: the viewer ends at once, the spooler with it.
run_program "$WORK/docs" "PATH='$WORK/bin:/usr/bin:/bin' TERM=tmux-256color '$ZAVO2'"
wait_screen "Help: Contents" || fail "no second start-up"
print_now
keys C-c
wait_file "$WORK/status" "status=" || fail "Ctrl+C during the wait did not end the viewer"
spooler_gone "Ctrl+C"
expect_sane_terminal "after printing"
e2e_finish

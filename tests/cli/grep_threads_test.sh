#!/bin/sh
# SPDX-License-Identifier: MIT
# Usage: grep_threads_test.sh PROGRAM — `PROGRAM --grep` on a file large enough to be indexed and
# searched by several threads, pinned to two CPUs by taskset, never runs more than two threads at
# a time: the threads are counted in /proc/PID/task while it runs, and again while its output
# waits for a reader that is slow to come.
set -u
prog=$1
fail() { echo "FAIL: $*"; exit 1; }
command -v taskset >/dev/null || { echo "SKIP: no taskset"; exit 0; }
[ -d /proc/self/task ] || { echo "SKIP: no /proc/PID/task"; exit 0; }
# Two of the CPUs this process may use, or the test shows nothing.
pin=$(taskset -cp $$ | sed 's/.*: //' | tr ',' '\n' |
  awk -F- '{ hi = $2 == "" ? $1 : $2; for (c = $1; c <= hi; ++c) print c }' | head -n 2 | paste -sd, -)
case $pin in *,*) ;; *) echo "SKIP: fewer than two CPUs to pin to"; exit 0 ;; esac

work=$(mktemp -d "${TMPDIR:-/tmp}/zavo-grep-threads.XXXXXX")
trap 'kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
pid=

# About 48 MB in 400k topics, a matching line in each.
help="$work/big.txt"
awk 'BEGIN { for (t = 1; t <= 400000; ++t) printf ".TOPIC:\r\nTopic %d\r\nneedle in topic %d of the haystack, and a line long enough to weigh\r\nsome more text that does not match anything at all in this file\r\n", t, t }' >"$help"

# The output goes to a pipe read only after a while: the program stays with its threads alive.
fifo="$work/out"
mkfifo "$fifo"
taskset -c "$pin" "$prog" --grep needle "$help" >"$fifo" &
pid=$!
most=0
samples=0
reader_started=0
while kill -0 "$pid" 2>/dev/null; do
  n=$(ls "/proc/$pid/task" 2>/dev/null | wc -l)
  [ "$n" -gt "$most" ] && most=$n
  samples=$((samples + 1))
  if [ "$reader_started" = 0 ] && [ "$samples" -ge 200 ]; then
    wc -l <"$fifo" >"$work/lines" &
    reader_started=1
  fi
done
[ "$reader_started" = 1 ] || wc -l <"$fifo" >"$work/lines"
wait "$pid" || fail "--grep exited $?"
wait
lines=$(cat "$work/lines")
[ "$lines" = 400000 ] || fail "--grep printed $lines lines, not 400000"
[ "$most" -ge 1 ] || fail "no thread was counted ($samples samples)"
[ "$most" -le 2 ] || fail "--grep under taskset -c $pin ran $most threads at a time"
echo "most threads at a time: $most ($samples samples)"

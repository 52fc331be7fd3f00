#!/bin/sh
# SPDX-License-Identifier: MIT
# Printing through a real print service: a private cupsd with a cups-pdf queue as the default
# destination (tests/e2e/cups_lib.sh), zavo2 in tmux printing a long topic from the Copy
# dialog's print bar with the real lp, and the PDF's text read back with pdftotext: every line
# of the topic, in order, none lost at a page break. Skips (77) only when cupsd cannot start.
# Usage: cups_print_test.sh PATH/TO/zavo2 BUILD-DIR

E2E_NAME=cups
ZAVO2=$1
BUILD=$2
. "$(dirname "$0")/e2e_lib.sh"
. "$(dirname "$0")/cups_lib.sh"

SPOOL=$(mktemp -d "$BUILD/cups-e2e.XXXXXX")
SPOOL=$(cd "$SPOOL" && pwd -P)
trap 'cups_stop; rm -rf "$SPOOL"; e2e_cleanup' EXIT
# In this shell, not a subshell: the daemon is this script's to stop.
if ! cups_start "$SPOOL" >"$SPOOL/why"; then
  echo "SKIP: $(cat "$SPOOL/why")"
  exit 77
fi

# A topic of 150 numbered lines: three pages and more at the service's 66 lines a page.
mkdir "$WORK/docs"
set -- ".TOPIC:" "Contents"
n=1
while [ $n -le 150 ]; do
  set -- "$@" "Printed line $n of the long topic."
  n=$((n + 1))
done
help_file "$WORK/docs/ZAVO2.TXT" "$@"

e2e_start 80 25
run_program "$WORK/docs" "CUPS_SERVER='$CUPS_SERVER' PATH=/usr/bin:/bin TERM=tmux-256color '$ZAVO2'"
wait_screen "Help: Contents" || fail "no start-up"
keys p
wait_screen "Select text to copy to the Clipboard:" || fail "no Copy dialog"
keys M-i
if pdf=$(cups_wait_pdf); then
  pdftotext -layout "$pdf" "$WORK/printed.txt"
  grep -o 'Printed line [0-9]* of the long topic\.' "$WORK/printed.txt" | sed 's/Printed line \([0-9]*\).*/\1/' \
    >"$WORK/numbers"
  seq 1 150 >"$WORK/expected"
  cmp -s "$WORK/numbers" "$WORK/expected" ||
    fail "the PDF's lines are not the topic's 1..150 in order: $(diff "$WORK/expected" "$WORK/numbers" | head -5)"
  pages=$(pdfinfo "$pdf" 2>/dev/null | sed -n 's/^Pages: *//p')
  [ "${pages:-0}" -ge 3 ] || fail "the long topic took ${pages:-no} pages, expected three or more"
else
  fail "no PDF came out of the queue: $(tail -3 "$SPOOL/log/error_log" 2>/dev/null)"
fi
wait_screen "Select text to copy to the Clipboard:" || fail "the dialog did not come back after printing"
keys Escape C-c
expect_exit 0
expect_sane_terminal "after printing"
e2e_finish

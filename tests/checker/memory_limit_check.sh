#!/bin/sh
# SPDX-License-Identifier: MIT
# zavocheck under a limit of address space (ulimit -v): a 130 MB help file with few topics and
# few links needs little memory, so the checker must check it within 64 MB, as the viewer opens
# it; room reserved in proportion to the file's size would not fit. And a file of three million
# broken links, every one of them told (--max-errors=0): the findings go out as they are found,
# so they fit in the same 64 MB, though their text alone is some 200 MB.
# Usage: memory_limit_check.sh PATH/TO/zavocheck [sanitized]
# Exit 77 (skipped) for a sanitized build, whose shadow memory alone is larger than the limit.
set -u
CHECKER=$1
if [ "${2:-}" = sanitized ]; then
  echo "skipped: a sanitizer's shadow memory does not fit under an address-space limit"
  exit 77
fi
DIR=$(mktemp -d)
trap 'rm -rf "$DIR"' EXIT
FILE="$DIR/BIG.TXT"
{
  printf '.TOPIC:\r\nContents\r\nSee \021Body\020.\r\n.TOPIC:\r\nBody\r\n'
  yes 'A line of plain text with no link in it, long enough to make the file large.' | head -n 1700000
} >"$FILE"
SIZE=$(wc -c <"$FILE")
if [ "$SIZE" -lt 130000000 ]; then
  echo "FAIL: the test file has only $SIZE bytes"
  exit 1
fi
# Its lines are 76 columns wide: a page of 80 keeps the check about memory alone.
OUT=$( (ulimit -v 65536 && "$CHECKER" --width=80 "$FILE") 2>&1)
RC=$?
if [ "$RC" -ne 0 ]; then
  echo "FAIL: zavocheck under ulimit -v 65536 exited $RC: $OUT"
  exit 1
fi
case "$OUT" in
  *"2 topics, 1 link, 0 errors, 0 warnings"*) ;;
  *) echo "FAIL: unexpected summary under the limit: $OUT"; exit 1 ;;
esac

LINKS="$DIR/LINKS.TXT"
{
  printf '.TOPIC:\r\nContents\r\n'
  # 15 links a line, 200,000 lines.
  yes "$(printf '\021ab\020 %.0s' 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15)" | head -n 200000
} >"$LINKS"
TOLD=$( (ulimit -v 65536 && "$CHECKER" --width=80 --max-errors=0 "$LINKS"; echo "exit $?") 2>&1 |
  awk '/: error: link to .ab., which is not a topic of this file$/ { n++; next } { print } END { print n + 0 " told" }')
case "$TOLD" in
  *"1 topic, 3000000 links, 3000000 errors, 0 warnings"*"exit 1"*"3000000 told"*) ;;
  *) echo "FAIL: three million broken links under ulimit -v 65536: $(echo "$TOLD" | tail -5)"; exit 1 ;;
esac
echo "PASS: $SIZE bytes, and three million broken links told, checked under a 64 MiB address-space limit"

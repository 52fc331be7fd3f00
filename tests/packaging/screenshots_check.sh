#!/bin/sh
# SPDX-License-Identifier: MIT
# The README's pictures are what the viewers show now: zavo_screenshot draws them again from
# the bundled help files, and each must equal the committed one in docs/images/.
# Usage: screenshots_check.sh ZAVO_SCREENSHOT SOURCE_DIR
set -u
SRC=$2
WORK=$(mktemp -d "${TMPDIR:-/tmp}/zavo-screenshots.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
"$1" "$SRC/docs" "$WORK" || { echo "FAIL: zavo_screenshot"; exit 1; }
FAILED=0
for picture in zavo1-contents zavo1-search zavo2-contents zavo2-search; do
  [ -s "$WORK/$picture.svg" ] || { echo "FAIL: zavo_screenshot drew no $picture.svg"; FAILED=1; continue; }
  cmp -s "$WORK/$picture.svg" "$SRC/docs/images/$picture.svg" ||
    { echo "FAIL: docs/images/$picture.svg is stale: cmake --build build --target screenshots"; FAILED=1; }
done
# What each picture is of, in its text.
grep -q ">Contents</text>" "$WORK/zavo1-contents.svg" || { echo "FAIL: zavo1's picture shows no Contents"; FAILED=1; }
grep -q ">display:</text>" "$WORK/zavo2-search.svg" || { echo "FAIL: zavo2's Search picture shows no list"; FAILED=1; }
[ $FAILED = 0 ] && echo "docs/images: 4 pictures, as the viewers show them now"
exit $FAILED

#!/bin/sh
# SPDX-License-Identifier: MIT
# The exported site in a text browser without scripts (w3m), as a reader over a terminal sees
# it: a topic page shows its header links, its text with the link markers, the previous and next
# topic and "Linked from:", and nothing of the script or the stylesheet; the links lead to pages.
# Usage: text_browser_check.sh ZAVOEXPORT HELP_FILE
# Exit status: 0 passed, 1 failed, 77 w3m is not installed (the reason is printed).
set -u
ZAVOEXPORT=$1
HELP=$2
if ! command -v w3m >/dev/null 2>&1; then
  echo "SKIP: w3m is not installed (tools/ensure-deps.sh installs it)"
  exit 77
fi
WORK=$(mktemp -d "${TMPDIR:-/tmp}/zavo-w3m-XXXXXX")
trap 'rm -rf "$WORK"' EXIT
FAILED=0
fail() { echo "FAIL: $*"; FAILED=1; }

"$ZAVOEXPORT" --html "$WORK/site" "$HELP" >/dev/null || { echo "FAIL: zavoexport"; exit 1; }
# A private home, so that w3m's own files (cookies, history) stay in the test's directory.
dump() { HOME="$WORK" w3m -T text/html -dump -cols 80 "file://$WORK/site/$1" 2>&1; }
page=$(dump the-page.html)
expect() {
  printf '%s\n' "$page" | grep -qF -- "$1" || fail "the page does not show: $1"
}
expect "Contents All topics"
expect "THE PAGE"
expect "◄Scrolling► and ◄Scroll bars►"
expect "Previous: Closing the viewer Next: Links"
expect "Linked from: Contents, The help window"
for leak in "use strict" "zavoSearchIndex" "function" "--page-bg" "{"; do
  printf '%s\n' "$page" | grep -qF -- "$leak" && fail "the page shows its script or style: $leak"
done
# The links are pages of the site, each of which w3m opens.
links=$(HOME="$WORK" w3m -T text/html -dump -o display_link_number=1 "file://$WORK/site/the-page.html" |
  sed -n 's|^ *\[[0-9]*\] file://'"$WORK"'/site/||p')
[ -n "$links" ] || fail "w3m lists no links of the page"
for link in $links; do
  [ -f "$WORK/site/$link" ] || fail "a link to no page of the site: $link"
done
index=$(dump index.html)
printf '%s\n' "$index" | grep -qF "Getting started" || fail "the index does not list the topics"
[ "$FAILED" = 0 ] && echo "the exported site in w3m: header, text, way on and links, no script or style shown"
exit "$FAILED"

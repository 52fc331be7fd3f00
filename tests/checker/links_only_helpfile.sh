#!/bin/sh
# SPDX-License-Identifier: MIT
# A tool (zavocheck, zavoexport, zavopack) is built on the help-file library alone: its binary
# holds no symbol of the forms layer, the engine or the windows, and needs no terminal library. A
# viewer binary, which does hold them, shows that the look-up finds such symbols when they are
# there. OWN is the namespace the tool's symbols must show (helpfile by default; zavopack uses
# only the format's constants of helpfile, which leave no symbols, and the character sets).
# Usage: links_only_helpfile.sh PATH/TO/zavocheck|zavoexport|zavopack PATH/TO/zavo2 [OWN]
set -u
CHECKER=$1
VIEWER=$2
OWN=${3:-helpfile}
NAME=$(basename "$CHECKER")
if ! command -v nm >/dev/null 2>&1; then
  echo "SKIP: nm is not installed, so the symbols cannot be listed"
  exit 77
fi
FAILED=0
fail() { echo "FAIL: $*"; FAILED=1; }

# symbols BINARY NAMESPACE: how many symbols of BINARY (defined or used) are in NAMESPACE::.
symbols() {
  nm -C "$1" 2>/dev/null | grep -cE "(^|[^A-Za-z0-9_:])$2::"
}
# libraries BINARY: the shared libraries BINARY needs, one a line.
libraries() {
  if command -v readelf >/dev/null 2>&1; then
    readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\].*/\1/p'
  else
    nm -D --undefined-only "$1" 2>/dev/null | grep -E ' (newterm|setupterm|tigetstr|initscr)$'
  fi
}

for ns in ui engine forms; do
  n=$(symbols "$CHECKER" "$ns")
  [ "$n" -eq 0 ] || fail "$NAME holds $n symbols of $ns::, e.g. $(nm -C "$CHECKER" | grep -E "(^|[^A-Za-z0-9_:])$ns::" | head -3)"
done
if libraries "$CHECKER" | grep -qiE 'curses|tinfo|newterm|setupterm|tigetstr|initscr'; then
  fail "$NAME needs a terminal library: $(libraries "$CHECKER" | tr '\n' ' ')"
fi
[ "$(symbols "$CHECKER" "$OWN")" -gt 0 ] || fail "no $OWN:: symbols found in $NAME: is it a help-file tool?"

# The control: the same look-ups find the viewer's layers and its terminal library.
for ns in ui engine forms; do
  [ "$(symbols "$VIEWER" "$ns")" -gt 0 ] || fail "no $ns:: symbols found in the viewer: the look-up misses them"
done
libraries "$VIEWER" | grep -qiE 'curses|tinfo' || fail "the viewer's terminal library was not found among its libraries"

[ "$FAILED" -eq 0 ] && echo "$NAME links only the help-file library"
exit "$FAILED"

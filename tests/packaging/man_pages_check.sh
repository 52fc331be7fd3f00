#!/bin/sh
# SPDX-License-Identifier: MIT
# The man pages format without a single warning, with groff as man(1) runs it and with man(1)
# itself, and each has the sections a reader looks for.
# Usage: man_pages_check.sh PAGE.1...
set -u
for tool in groff man; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "FAIL: $tool is not installed (tools/ensure-deps.sh installs groff-base and man-db)"
    exit 1
  fi
done
export LC_ALL=C.UTF-8 MANWIDTH=80
FAILED=0
for page in "$@"; do
  warnings=$(groff -ww -Tutf8 -man -z "$page" 2>&1)
  [ -z "$warnings" ] || { echo "FAIL: groff warns about $page:"; echo "$warnings"; FAILED=1; }
  warnings=$(man --warnings -l "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || { echo "FAIL: man warns about $page:"; echo "$warnings"; FAILED=1; }
  shown=$(man -l "$page" 2>/dev/null)
  for section in NAME SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS" "SEE ALSO"; do
    printf '%s\n' "$shown" | grep -qx "$section" || { echo "FAIL: $page has no section $section"; FAILED=1; }
  done
  case $(basename "$page") in
    zavo1.1|zavo2.1)
      for section in KEYS MOUSE BUTTONS DIALOGS FILES; do
        printf '%s\n' "$shown" | grep -qx "$section" || { echo "FAIL: $page has no section $section"; FAILED=1; }
      done
      # Every status the viewers end with, as their --help lists them.
      statuses=$(printf '%s\n' "$shown" | sed -n '/^EXIT STATUS$/,/^[A-Z]/p' | sed -nE 's/^ {7}(0|1|2|128\+n) .*/\1/p' |
        tr '\n' ' ')
      [ "$statuses" = "0 1 2 128+n " ] || { echo "FAIL: $page lists the exit statuses '$statuses'"; FAILED=1; } ;;
  esac
done
[ $FAILED = 0 ] && echo "man pages: no warnings"
exit $FAILED

#!/bin/sh
# SPDX-License-Identifier: MIT
# lintian, Debian's package checker, finds nothing in the package cpack makes: no error, no
# warning and no information tag. The findings it is told to accept are in
# packaging/lintian-overrides, each with its reason; they are printed here (as "O:") so that
# the log shows what was overridden and why (the "N:" lines before each).
# Usage: lintian_check.sh BUILD_DIR. Exit 77 (skipped) without lintian, or in a sanitizer build.
set -u
BUILD=$1
if ! command -v lintian >/dev/null 2>&1; then
  echo "lintian is not installed and tools/ensure-deps.sh could not install it: skipped"
  exit 77
fi
if grep -qx "ZAVO_SANITIZE:BOOL=ON" "$BUILD/CMakeCache.txt"; then
  echo "a sanitizer build, whose package is not the one shipped: checked in the normal build; skipped"
  exit 77
fi
WORK=$(mktemp -d "${TMPDIR:-/tmp}/zavo-lintian.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
cpack --config "$BUILD/CPackConfig.cmake" -G DEB -B "$WORK/out" >"$WORK/log" 2>&1 ||
  { cat "$WORK/log"; echo "FAIL: cpack -G DEB"; exit 1; }
set -- "$WORK"/out/*.deb
[ -f "$1" ] || { echo "FAIL: cpack made no .deb: $(ls "$WORK/out")"; exit 1; }
# lintian refuses nothing as root but says so on standard error; that line is not a finding.
# Its exit status fails only on errors (and --fail-on counts the overridden findings shown as
# well), so the report itself decides: any E:, W: or I: line fails.
lintian --display-info --show-overrides "$1" >"$WORK/report" 2>"$WORK/err"
status=$?
grep -v "running with root privileges is not recommended" "$WORK/err" >&2
cat "$WORK/report"
if [ $status != 0 ] || grep -qE "^[EWI]: " "$WORK/report"; then
  echo "FAIL: lintian's findings on $(basename "$1") (exit status $status)"
  exit 1
fi
echo "lintian: no findings on $(basename "$1") besides $(grep -c "^O: " "$WORK/report") overridden ones"

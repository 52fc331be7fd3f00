#!/bin/sh
# cmake --install into a scratch prefix: the programs in bin/, the man pages in share/man/man1/,
# the bundled help files in share/doc/zavo/, and the installed zavocheck finds those clean.
# Usage: install_check.sh BUILD_DIR SOURCE_DIR
set -u
BUILD=$1
SRC=$2
. "$SRC/tests/checker/bundled_search_only.sh"
WORK=$(mktemp -d "${TMPDIR:-/tmp}/zavo-install.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
P=$WORK/prefix
FAILED=0
fail() { echo "FAIL: $*"; FAILED=1; }

cmake --install "$BUILD" --prefix "$P" >"$WORK/log" 2>&1 || { cat "$WORK/log"; echo "FAIL: cmake --install"; exit 1; }
for program in zavo1 zavo2 zavocheck; do
  [ -x "$P/bin/$program" ] || fail "no program bin/$program"
done
for page in zavo1.1 zavo2.1 zavocheck.1; do
  [ -f "$P/share/man/man1/$page" ] || [ -f "$P/share/man/man1/$page.gz" ] || fail "no man page share/man/man1/$page"
done
for file in ZAVO1.TXT ZAVO2.TXT; do
  cmp -s "$SRC/docs/$file" "$P/share/doc/zavo/$file" || fail "share/doc/zavo/$file is not docs/$file"
done
# Nothing else: every file installed is one of those.
count=$(find "$P" -type f | wc -l)
[ "$count" = 8 ] || fail "$count files installed, expected 8: $(find "$P" -type f)"

# The installed programs run from elsewhere, without the build tree.
cd "$WORK" || exit 1
check_bundled "$P/bin/zavocheck" "$P/share/doc/zavo" >"$WORK/out" 2>&1 || fail "installed zavocheck: $(cat "$WORK/out")"
grep -qx "$P/share/doc/zavo/ZAVO2.TXT: 37 topics, 278 links, 0 errors, 0 warnings" "$WORK/out" ||
  fail "installed zavocheck on ZAVO2.TXT: $(cat "$WORK/out")"
for program in zavo1 zavo2; do
  "$P/bin/$program" --version >"$WORK/out" 2>&1 || fail "$program --version: $(cat "$WORK/out")"
  grep -q "^$program " "$WORK/out" || fail "$program --version printed: $(cat "$WORK/out")"
done
man --warnings -l "$P/share/man/man1/zavocheck.1" >/dev/null 2>"$WORK/err" && [ ! -s "$WORK/err" ] ||
  fail "the installed zavocheck.1: $(cat "$WORK/err")"
[ $FAILED = 0 ] && echo "installed into a scratch prefix: 3 programs, 3 man pages, 2 help files"
exit $FAILED

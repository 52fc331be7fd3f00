#!/bin/sh
# SPDX-License-Identifier: MIT
# cmake --install into a scratch prefix: the programs (the viewers, zavocheck, zavoexport, zavopack) in bin/, the man pages compressed in
# share/man/man1/, the bundled help files in share/zavo/, the bash completion in
# share/bash-completion/completions/, the copyright and changelog in share/doc/zavo/, and
# nothing else; every program and man page tells the project's version,
# and the installed zavocheck finds the help files clean.
# Usage: install_check.sh BUILD_DIR SOURCE_DIR VERSION
set -u
BUILD=$1
SRC=$2
VERSION=$3
. "$SRC/tests/checker/bundled_search_only.sh"
WORK=$(mktemp -d "${TMPDIR:-/tmp}/zavo-install.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
P=$WORK/prefix
FAILED=0
fail() { echo "FAIL: $*"; FAILED=1; }

# gzip_n FILE: FILE is gzip data made with -n: no file name and no time stamp in its header
# (flags byte 3 and the time in bytes 4 to 7 all zero), so two builds compress alike.
gzip_n() {
  gzip -t "$1" 2>/dev/null && [ "$(od -An -tx1 -j3 -N5 "$1" | tr -d ' \n')" = 0000000000 ]
}

cmake --install "$BUILD" --prefix "$P" >"$WORK/log" 2>&1 || { cat "$WORK/log"; echo "FAIL: cmake --install"; exit 1; }
for program in zavo1 zavo2 zavocheck zavoexport zavopack; do
  [ -x "$P/bin/$program" ] || fail "no program bin/$program"
done
for page in zavo1.1 zavo2.1 zavocheck.1 zavoexport.1 zavopack.1; do
  gz=$P/share/man/man1/$page.gz
  if ! gzip_n "$gz"; then
    fail "share/man/man1/$page.gz is missing or not compressed with gzip -n"
    continue
  fi
  # The footer (.TH's fourth field) names the version.
  zcat "$gz" | head -n 1 | grep -qF "\"zavo $VERSION\"" || fail "$page.gz footer: $(zcat "$gz" | head -n 1)"
  man --warnings -l "$gz" >/dev/null 2>"$WORK/err" && [ ! -s "$WORK/err" ] ||
    fail "the installed $page.gz: $(cat "$WORK/err")"
done
for file in ZAVO1.TXT ZAVO2.TXT; do
  cmp -s "$SRC/docs/$file" "$P/share/zavo/$file" || fail "share/zavo/$file is not docs/$file"
done
cmp -s "$SRC/packaging/copyright" "$P/share/doc/zavo/copyright" || fail "share/doc/zavo/copyright is not packaging/copyright"
gzip_n "$P/share/doc/zavo/changelog.gz" || fail "share/doc/zavo/changelog.gz is missing or not compressed with gzip -n"
zcat "$P/share/doc/zavo/changelog.gz" >"$WORK/changelog" 2>/dev/null
# The latest entry of the changelog is this version.
head -n 1 "$WORK/changelog" | grep -q "^zavo ($VERSION) " || fail "changelog's latest entry: $(head -n 1 "$WORK/changelog")"
cmp -s "$SRC/packaging/lintian-overrides" "$P/share/lintian/overrides/zavo" ||
  fail "share/lintian/overrides/zavo is not packaging/lintian-overrides"
for program in zavo1 zavo2 zavocheck zavoexport zavopack; do
  cmp -s "$SRC/packaging/bash-completion" "$P/share/bash-completion/completions/$program" ||
    fail "share/bash-completion/completions/$program is not packaging/bash-completion"
done
# Nothing else: every file installed is one of those.
count=$(find "$P" -type f | wc -l)
[ "$count" = 20 ] || fail "$count files installed, expected 20: $(find "$P" -type f)"

# The installed programs run from elsewhere, without the build tree, and all say one version.
cd "$WORK" || exit 1
check_bundled "$P/bin/zavocheck" "$P/share/zavo" >"$WORK/out" 2>&1 || fail "installed zavocheck: $(cat "$WORK/out")"
grep -qx "$P/share/zavo/ZAVO2.TXT: 38 topics, 288 links, 0 errors, 0 warnings" "$WORK/out" ||
  fail "installed zavocheck on ZAVO2.TXT: $(cat "$WORK/out")"
for program in zavo1 zavo2 zavocheck zavoexport zavopack; do
  "$P/bin/$program" --version >"$WORK/out" 2>&1 || fail "$program --version: $(cat "$WORK/out")"
  [ "$(cat "$WORK/out")" = "$program $VERSION" ] || fail "$program --version printed: $(cat "$WORK/out")"
done
# The installed zavopack packs the source of a bundled volume into the installed volume.
"$P/bin/zavopack" --to-cp437 "$SRC/docs/src/zavo2.txt" "$WORK/packed" >"$WORK/out" 2>&1 &&
  cmp -s "$WORK/packed" "$P/share/zavo/ZAVO2.TXT" || fail "installed zavopack: $(cat "$WORK/out")"
# The installed zavoexport publishes an installed help file.
"$P/bin/zavoexport" --html "$WORK/site" "$P/share/zavo/ZAVO2.TXT" >"$WORK/out" 2>&1 &&
  [ -f "$WORK/site/contents.html" ] && [ -f "$WORK/site/index.html" ] || fail "installed zavoexport: $(cat "$WORK/out")"
[ $FAILED = 0 ] && echo "installed into a scratch prefix: 4 programs and 4 man pages of version $VERSION, 2 help files, copyright, changelog, lintian overrides"
exit $FAILED

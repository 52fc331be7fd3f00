#!/bin/sh
# cpack -G DEB builds zavo_<version>_<arch>.deb: its files at their paths under /usr, its
# dependencies computed by dpkg-shlibdeps, and, unpacked into a scratch root, programs that run
# and help files that zavocheck finds clean (and, with tmux, viewers that show them).
# Usage: package_check.sh BUILD_DIR SOURCE_DIR VERSION
set -u
BUILD=$1
SRC=$2
VERSION=$3
. "$SRC/tests/checker/bundled_search_only.sh"
for tool in cpack dpkg-deb dpkg-shlibdeps dpkg; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "FAIL: $tool is not installed (tools/ensure-deps.sh installs cmake, dpkg-dev and file)"
    exit 1
  fi
done
WORK=$(mktemp -d "${TMPDIR:-/tmp}/zavo-package.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
FAILED=0
fail() { echo "FAIL: $*"; FAILED=1; }

cpack --config "$BUILD/CPackConfig.cmake" -G DEB -B "$WORK/out" >"$WORK/log" 2>&1 ||
  { cat "$WORK/log"; echo "FAIL: cpack -G DEB"; exit 1; }
DEB=$WORK/out/zavo_${VERSION}_$(dpkg --print-architecture).deb
[ -f "$DEB" ] || { echo "FAIL: no $(basename "$DEB"); cpack made: $(ls "$WORK/out")"; exit 1; }

dpkg-deb -c "$DEB" | awk '{print $NF}' >"$WORK/contents"
for path in ./usr/bin/zavo1 ./usr/bin/zavo2 ./usr/bin/zavocheck \
  ./usr/share/doc/zavo/ZAVO1.TXT ./usr/share/doc/zavo/ZAVO2.TXT; do
  grep -qx "$path" "$WORK/contents" || fail "the package has no $path"
done
for page in zavo1.1 zavo2.1 zavocheck.1; do
  grep -qxE "\./usr/share/man/man1/$page(\.gz)?" "$WORK/contents" || fail "the package has no man page $page"
done

dpkg-deb -f "$DEB" Package Version Architecture Maintainer Section Depends Description >"$WORK/control"
grep -qx "Package: zavo" "$WORK/control" || fail "package name: $(cat "$WORK/control")"
grep -qx "Version: $VERSION" "$WORK/control" || fail "version: $(cat "$WORK/control")"
grep -qE "^Maintainer: .+<.+@.+>" "$WORK/control" || fail "no maintainer: $(cat "$WORK/control")"
grep -qE "^Section: (doc|utils)$" "$WORK/control" || fail "section: $(cat "$WORK/control")"
grep -qE "^Description: .+" "$WORK/control" || fail "no description"
depends=$(sed -n 's/^Depends: //p' "$WORK/control")
echo "$depends" | grep -qE "(^|, )libc6( |,|$)" || fail "Depends lacks libc6: '$depends'"
echo "$depends" | grep -qE "(^|, )(libncursesw6|libtinfo6)( |,|$)" || fail "Depends lacks ncurses: '$depends'"

# Unpacked into a scratch root, the package works without the build tree.
R=$WORK/root
dpkg-deb -x "$DEB" "$R" || fail "dpkg-deb -x"
"$R/usr/bin/zavocheck" --version >"$WORK/v" 2>&1 && grep -qx "zavocheck $VERSION" "$WORK/v" ||
  fail "unpacked zavocheck --version: $(cat "$WORK/v")"
for file in ZAVO1.TXT ZAVO2.TXT; do
  cmp -s "$SRC/docs/$file" "$R/usr/share/doc/zavo/$file" || fail "usr/share/doc/zavo/$file is not docs/$file"
done
(cd "$R/usr/share/doc/zavo" && check_bundled "$R/usr/bin/zavocheck" .) >"$WORK/check" 2>&1 ||
  fail "unpacked zavocheck on the bundled files: $(cat "$WORK/check")"
"$SRC/tests/checker/viewer_run_check.sh" "$R/usr/bin" "$R/usr/share/doc/zavo"
case $? in
  0) ;;
  77) echo "note: tmux is not installed, so the unpacked viewers were not run" ;;
  *) fail "the unpacked viewers in usr/share/doc/zavo" ;;
esac
[ $FAILED = 0 ] && echo "$(basename "$DEB"): contents, Depends: $depends"
exit $FAILED

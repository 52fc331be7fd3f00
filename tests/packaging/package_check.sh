#!/bin/sh
# SPDX-License-Identifier: MIT
# cpack -G DEB builds zavo_<version>_<arch>.deb: its files at their paths under /usr, its
# control fields and its dependencies computed by dpkg-shlibdeps; dpkg installs it into a
# scratch root the way minimal and container systems do, without /usr/share/doc, and there the
# programs run, zavocheck finds the help files clean, and (with tmux) the viewers started in
# /usr/share/zavo show them.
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

# Every file of the package, and no other.
dpkg-deb -c "$DEB" | awk '$1 !~ /^d/ {print $NF}' | sort >"$WORK/contents"
sort >"$WORK/expected" <<'FILES'
./usr/bin/zavo1
./usr/bin/zavo2
./usr/bin/zavocheck
./usr/bin/zavoexport
./usr/bin/zavopack
./usr/share/bash-completion/completions/zavo1
./usr/share/bash-completion/completions/zavo2
./usr/share/bash-completion/completions/zavocheck
./usr/share/bash-completion/completions/zavoexport
./usr/share/bash-completion/completions/zavopack
./usr/share/doc/zavo/changelog.gz
./usr/share/doc/zavo/copyright
./usr/share/lintian/overrides/zavo
./usr/share/man/man1/zavo1.1.gz
./usr/share/man/man1/zavo2.1.gz
./usr/share/man/man1/zavocheck.1.gz
./usr/share/man/man1/zavoexport.1.gz
./usr/share/man/man1/zavopack.1.gz
./usr/share/zavo/ZAVO1.TXT
./usr/share/zavo/ZAVO2.TXT
FILES
diff "$WORK/expected" "$WORK/contents" >"$WORK/diff" || fail "the package's files (- missing, + extra): $(cat "$WORK/diff")"

# Every member is stamped with SOURCE_DATE_EPOCH, the caller's or else the time of the last
# commit, not with the time of the build.
if epoch=${SOURCE_DATE_EPOCH:-$(git -C "$SRC" log -1 --format=%ct 2>/dev/null)} && [ -n "$epoch" ]; then
  stamp=$(TZ=UTC date -d "@$epoch" '+%Y-%m-%d %H:%M:%S')
  dpkg-deb --fsys-tarfile "$DEB" | TZ=UTC tar -tv --full-time | grep -vF " $stamp ./" >"$WORK/stamps"
  [ ! -s "$WORK/stamps" ] || fail "members not dated $stamp: $(cat "$WORK/stamps")"
fi

dpkg-deb -f "$DEB" Package Version Architecture Maintainer Section Depends Description >"$WORK/control"
grep -qx "Package: zavo" "$WORK/control" || fail "package name: $(cat "$WORK/control")"
grep -qx "Version: $VERSION" "$WORK/control" || fail "version: $(cat "$WORK/control")"
grep -qE "^Maintainer: [^<]+ <[^@>]+@[^@>]+\.[^@>]+>$" "$WORK/control" || fail "maintainer: $(cat "$WORK/control")"
grep -qx "Section: utils" "$WORK/control" || fail "section: $(cat "$WORK/control")"
grep -qx "Description: text-mode hypertext help viewers and a help-file checker" "$WORK/control" ||
  fail "short description: $(cat "$WORK/control")"
depends=$(sed -n 's/^Depends: //p' "$WORK/control")
echo "$depends" | grep -qE "(^|, )libc6( |,|$)" || fail "Depends lacks libc6: '$depends'"
echo "$depends" | grep -qE "(^|, )(libncursesw6|libtinfo6)( |,|$)" || fail "Depends lacks ncurses: '$depends'"
# ICU and PCRE2 are opened at run time, not linked, so dpkg-shlibdeps cannot find them: the
# package names them.
echo "$depends" | grep -qE "(^|, )libicu[0-9]+( |,|$)" || fail "Depends lacks ICU: '$depends'"
echo "$depends" | grep -qE "(^|, )libpcre2-8-[0-9]+( |,|$)" || fail "Depends lacks PCRE2: '$depends'"

# Installed by dpkg into a scratch root (its own database; the libraries come from this
# system, hence --force-depends), leaving out /usr/share/doc as minimal images do.
R=$WORK/root
mkdir -p "$R/var/lib/dpkg/info" "$R/var/lib/dpkg/updates"
: >"$R/var/lib/dpkg/status"
dpkg --root="$R" --log=/dev/null --force-depends --force-not-root --path-exclude='/usr/share/doc/*' \
  -i "$DEB" >"$WORK/dpkg" 2>&1 || fail "dpkg -i into a scratch root: $(cat "$WORK/dpkg")"
[ -z "$(find "$R/usr/share/doc" -type f 2>/dev/null)" ] || fail "dpkg left files in usr/share/doc: $(find "$R/usr/share/doc" -type f)"
"$R/usr/bin/zavocheck" --version >"$WORK/v" 2>&1 && grep -qx "zavocheck $VERSION" "$WORK/v" ||
  fail "installed zavocheck --version: $(cat "$WORK/v")"
"$R/usr/bin/zavoexport" --version >"$WORK/v" 2>&1 && grep -qx "zavoexport $VERSION" "$WORK/v" ||
  fail "installed zavoexport --version: $(cat "$WORK/v")"
"$R/usr/bin/zavopack" --version >"$WORK/v" 2>&1 && grep -qx "zavopack $VERSION" "$WORK/v" ||
  fail "installed zavopack --version: $(cat "$WORK/v")"
for file in ZAVO1.TXT ZAVO2.TXT; do
  cmp -s "$SRC/docs/$file" "$R/usr/share/zavo/$file" || fail "usr/share/zavo/$file is not docs/$file"
done
(cd "$R/usr/share/zavo" && check_bundled "$R/usr/bin/zavocheck" .) >"$WORK/check" 2>&1 ||
  fail "installed zavocheck on the bundled files: $(cat "$WORK/check")"
# As the man pages say: zavo1 /usr/share/zavo/ZAVO1.TXT (and cd /usr/share/zavo && zavo1).
"$SRC/tests/packaging/viewer_run_check.sh" "$R/usr/bin" "$R/usr/share/zavo"
case $? in
  0) ;;
  77) echo "note: tmux is not installed, so the installed viewers were not run" ;;
  *) fail "the installed viewers in usr/share/zavo" ;;
esac
[ $FAILED = 0 ] && echo "$(basename "$DEB"): 13 files, installed without /usr/share/doc, Depends: $depends"
exit $FAILED

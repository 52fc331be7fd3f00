#!/bin/sh
# SPDX-License-Identifier: MIT
# Two builds of the same sources give the same package, byte for byte: the package of BUILD_DIR
# and that of a second, fresh build of SOURCE_DIR in another directory (another path, another
# time), with the same compiler and build type. On a difference, names the files that differ.
# Usage: reproducible_package_check.sh BUILD_DIR SOURCE_DIR. Exit 77 (skipped) in a sanitizer build.
set -u
BUILD=$1
SRC=$2
if grep -qx "ZAVO_SANITIZE:BOOL=ON" "$BUILD/CMakeCache.txt"; then
  echo "a sanitizer build, whose package is not the one shipped: checked in the normal build; skipped"
  exit 77
fi
WORK=$(mktemp -d "${TMPDIR:-/tmp}/zavo-reproducible.XXXXXX")
trap 'rm -rf "$WORK"' EXIT

# cache NAME: the value of NAME in BUILD_DIR's CMake cache.
cache() { sed -n "s/^$1:[A-Z]*=//p" "$BUILD/CMakeCache.txt"; }

cpack --config "$BUILD/CPackConfig.cmake" -G DEB -B "$WORK/first" >"$WORK/log" 2>&1 ||
  { cat "$WORK/log"; echo "FAIL: cpack -G DEB in $BUILD"; exit 1; }
cmake -S "$SRC" -B "$WORK/second-build" -DZAVO_TESTS=OFF -DCMAKE_BUILD_TYPE="$(cache CMAKE_BUILD_TYPE)" \
  -DCMAKE_CXX_COMPILER="$(cache CMAKE_CXX_COMPILER)" >"$WORK/log" 2>&1 &&
  cmake --build "$WORK/second-build" -j "$(nproc 2>/dev/null || echo 2)" >>"$WORK/log" 2>&1 &&
  cpack --config "$WORK/second-build/CPackConfig.cmake" -G DEB -B "$WORK/second" >>"$WORK/log" 2>&1 ||
  { cat "$WORK/log"; echo "FAIL: the second build and its package"; exit 1; }

set -- "$WORK"/first/*.deb
FIRST=$1
SECOND=$WORK/second/$(basename "$FIRST")
[ -f "$FIRST" ] && [ -f "$SECOND" ] || { echo "FAIL: packages: $(ls "$WORK/first" "$WORK/second")"; exit 1; }
if cmp -s "$FIRST" "$SECOND"; then
  echo "$(basename "$FIRST"): two builds, the same $(wc -c <"$FIRST") bytes ($(sha256sum "$FIRST" | cut -c1-16))"
  exit 0
fi
echo "FAIL: the two builds' $(basename "$FIRST") differ"
for which in first second; do
  dpkg-deb -R "$WORK/$which"/*.deb "$WORK/$which-tree" 2>/dev/null
  dpkg-deb --fsys-tarfile "$WORK/$which"/*.deb | tar -tv --full-time >"$WORK/$which-listing" 2>/dev/null
done
diff -r "$WORK/first-tree" "$WORK/second-tree"
diff "$WORK/first-listing" "$WORK/second-listing"
exit 1

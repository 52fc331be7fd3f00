#!/bin/sh
# SPDX-License-Identifier: MIT
# The bundled volumes kept in docs/ are byte for byte what the build packs from docs/src with
# zavopack, so that the tests, `make run` and a checkout without a build read the same files as
# are installed.
# Usage: bundled_help_check.sh BUILD/docs SOURCE/docs
set -u
PACKED=$1
DOCS=$2
FAILED=0
for volume in 1 2; do
  if [ ! -f "$PACKED/ZAVO$volume.TXT" ]; then
    echo "FAIL: $PACKED/ZAVO$volume.TXT was not packed by the build"
    FAILED=1
  elif ! cmp -s "$PACKED/ZAVO$volume.TXT" "$DOCS/ZAVO$volume.TXT"; then
    echo "FAIL: docs/ZAVO$volume.TXT is not what docs/src/zavo$volume.txt packs to:" \
      "cmake --build build --target bundled_help"
    FAILED=1
  fi
done
[ $FAILED = 0 ] && echo "docs/ZAVO1.TXT, docs/ZAVO2.TXT: as docs/src packs them"
exit $FAILED

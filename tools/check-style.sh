#!/bin/sh
# SPDX-License-Identifier: MIT
# Fails on a clang-format difference or a banner comment (a line of dashes, equals signs, stars
# and the like) in any tracked C++ file, and on a clang-tidy finding of the checks in .clang-tidy
# in the programs' code (every library and program; tests and benchmarks are formatted but not
# linted).
# Usage: tools/check-style.sh BUILD_DIR   (a configured build with compile_commands.json)
set -eu
cd "$(dirname "$0")/.."
build=${1:-build}
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}

files=$(git ls-files '*.cpp' '*.h' '*.inc')
if ! echo "$files" | xargs clang-format --dry-run --Werror >/tmp/zavo-format.$$ 2>&1; then
    grep -E '^[^ ].*(warning|error):' /tmp/zavo-format.$$ | sed 's/: warning:.*//' | sort -u | sed 's/^/not formatted: /' >&2
    echo "Run: git ls-files '*.cpp' '*.h' '*.inc' | xargs clang-format -i" >&2
    rm -f /tmp/zavo-format.$$
    exit 1
fi
rm -f /tmp/zavo-format.$$

# A comment says why; a section of a file that needs a banner is a file of its own.
if banners=$(echo "$files" | xargs grep -nHE '^[[:space:]]*(//|/\*).*(-{4}|={4}|\*{4}|#{4}|~{4}|_{4})|^[[:space:]]*/{4,}'); then
    echo "$banners" | sed 's/^/banner comment: /' >&2
    exit 1
fi

[ -f "$build/compile_commands.json" ] || { echo "no $build/compile_commands.json: configure first" >&2; exit 1; }
root=$(pwd)
out=$(mktemp)
status=0
run-clang-tidy -p "$build" -quiet -j "$jobs" \
    "$root/(platform|charset|options|ui|helpfile|session|engine|forms|apps|checker|exporter|converter)/" >"$out" 2>&1 || status=$?
if [ "$status" -ne 0 ] || grep -q 'warning:\|error:' "$out"; then
    grep -E 'warning:|error:' "$out" | sed 's/\x1b\[[0-9;]*m//g' | sort -u >&2
    rm -f "$out"
    echo "clang-tidy found the above" >&2
    exit 1
fi
rm -f "$out"
echo "style: clang-format and clang-tidy clean"

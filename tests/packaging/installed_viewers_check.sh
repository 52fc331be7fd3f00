#!/bin/sh
# SPDX-License-Identifier: MIT
# The viewers as cmake --install puts them, run in the directory of the installed help files.
# Usage: installed_viewers_check.sh BUILD_DIR SOURCE_DIR. Exit 77 (skipped) without tmux.
set -u
command -v tmux >/dev/null 2>&1 || { echo "tmux is not installed: skipped"; exit 77; }
WORK=$(mktemp -d "${TMPDIR:-/tmp}/zavo-installed.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
cmake --install "$1" --prefix "$WORK/prefix" >"$WORK/log" 2>&1 || { cat "$WORK/log"; echo "FAIL: cmake --install"; exit 1; }
"$2/tests/packaging/viewer_run_check.sh" "$WORK/prefix/bin" "$WORK/prefix/share/zavo"

#!/bin/sh
# SPDX-License-Identifier: MIT
# Installed viewers work in any directory that holds their help file, and open it by its path
# from anywhere else: tmux at 80x25 runs zavo1 and zavo2 from BIN in DOC (e.g. /usr/share/zavo
# of the package), then from / with DOC's file named on the command line, and each shows the
# Contents topic of its own file.
# Usage: viewer_run_check.sh BIN DOC. Exit 77 (skipped) without tmux.
set -u
BIN=$1
DOC=$2
if ! command -v tmux >/dev/null 2>&1; then
  echo "tmux is not installed: skipped"
  exit 77
fi
SOCKET="zavo-installed-$$-$(date +%s)"
export LANG=C.UTF-8 LC_ALL=C.UTF-8
T() { tmux -u -L "$SOCKET" -f /dev/null "$@"; }
trap 'T kill-server >/dev/null 2>&1; rm -f "${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/$SOCKET"' EXIT
FAILED=0

# start SESSION PROGRAM [FILE]: runs PROGRAM in DOC, or with FILE from /, with nothing of the build
# tree on its PATH; with FILE "-", from / without a FILE.
start() {
  if [ $# -ge 3 ] && [ "$3" = - ]; then
    cmd="cd / && env -u ZAVOPATH PATH=/usr/bin:/bin TERM=screen '$BIN/$2'"
  elif [ $# -ge 3 ]; then
    cmd="cd / && env PATH=/usr/bin:/bin TERM=screen '$BIN/$2' '$3'"
  else
    cmd="cd '$DOC' && env PATH=/usr/bin:/bin TERM=screen '$BIN/$2'"
  fi
  T new-session -d -s "$1" -x 80 -y 25 "$cmd; sleep 60" || { echo "FAIL: cannot start tmux"; FAILED=1; }
}

# shows PROGRAM TEXT: the screen of PROGRAM holds TEXT within 10 s.
shows() {
  i=0
  while [ $i -lt 200 ]; do
    T capture-pane -p -t "$1" 2>/dev/null | grep -qF -- "$2" && return 0
    sleep 0.05
    i=$((i + 1))
  done
  echo "FAIL: $1 in $DOC did not show '$2'; the screen:"
  T capture-pane -p -t "$1"
  FAILED=1
}

start zavo2 zavo2
shows zavo2 "Help: Contents"
shows zavo2 "ZAVO2 AUTHOR'S REFERENCE"
start zavo1 zavo1
# Its About window opens over the help window; Alt+O is its OK.
shows zavo1 "About KRUB"
T send-keys -t zavo1 M-o
shows zavo1 "KRUB Hypertext Documents ZAVO1: Contents"
shows zavo1 "ZAVO1 USER'S GUIDE"

# By path, from another directory (the caption, which names the file as given, may be cut
# short by the window's width: the page's first lines tell the file).
start zavo1-path zavo1 "$DOC/ZAVO1.TXT"
shows zavo1-path "About KRUB"
T send-keys -t zavo1-path M-o
shows zavo1-path "ZAVO1 USER'S GUIDE"
start zavo2-path zavo2 "$DOC/ZAVO2.TXT"
shows zavo2-path "ZAVO2 AUTHOR'S REFERENCE"

# From a directory without their files, with no FILE: each finds its own in the installation's
# share/zavo, and zavo1's ZAVO2 button runs zavo2, which finds its own the same way.
start zavo2-anywhere zavo2 -
shows zavo2-anywhere "ZAVO2 AUTHOR'S REFERENCE"
start zavo1-anywhere zavo1 -
shows zavo1-anywhere "About KRUB"
T send-keys -t zavo1-anywhere M-o
shows zavo1-anywhere "ZAVO1 USER'S GUIDE"
T send-keys -t zavo1-anywhere M-2
shows zavo1-anywhere "ZAVO2 AUTHOR'S REFERENCE"
# Closing zavo2 (Alt+F4 closes its window) brings zavo1 back.
T send-keys -t zavo1-anywhere M-F4
shows zavo1-anywhere "ZAVO1 USER'S GUIDE"
[ $FAILED = 0 ] && echo "zavo1 and zavo2 from $BIN show their help files in $DOC, by path from /, and from / without one"
exit $FAILED

#!/bin/sh
# SPDX-License-Identifier: MIT
# Finding text in a real terminal (tmux, 80x25) on a copy of the bundled help of zavo2: / opens
# the find bar, typing marks the matches in their own colour, Enter keeps them, Escape clears
# them; F opens the search of all topics, whose first result (the same line as --grep prints
# first) Enter shows with its match marked.
# Usage: find_test.sh PATH/TO/zavo2 PATH/TO/docs

E2E_NAME=find
ZAVO2=$1
DOCS=$2
. "$(dirname "$0")/e2e_lib.sh"

mkdir "$WORK/docs"
cp "$DOCS/ZAVO2.TXT" "$WORK/docs/"

e2e_start 80 25
run_program "$WORK/docs" "TERM=tmux-256color '$ZAVO2'"
wait_screen "Help: Contents" || fail "no 'Help: Contents' caption"

# A match drawn on a magenta background (SGR 45) is the current one.
marked() {
  pos=$(find_text "$1") || return 1
  sgr_row "${pos#* }" | grep -qE "$ESC\\[([0-9;]*;)?45(;[0-9;]*)?m$1"
}

# --- / : the find bar over the page's last row; typing finds and marks.
keys /
wait_screen "Find:" || fail "/ did not open the find bar"
T send-keys -t e2e -l "marker lines"
eventually marked "Marker lines" || fail "the match of 'marker lines' is not marked"
keys Enter
wait_gone "Find:" || fail "Enter did not close the find bar"
marked "Marker lines" || fail "the mark went with the bar"
keys Escape
unmarked() { ! marked "$1"; }
eventually unmarked "Marker lines" || fail "Escape did not clear the marks"
settle  # an Escape and a letter close together would be Alt and the letter

# --- F: the search of all topics; Enter shows the first line found.
first=$(cd "$WORK/docs" && "$ZAVO2" --grep "first marker" | head -1)
topic=${first%%:*}
keys F
wait_screen "Find in All Topics" || fail "F did not open the find dialog"
T send-keys -t e2e -l "first marker"
keys Enter
wait_screen "lines found" || wait_screen "line found" || fail "the scan gave no count"
screen | grep -qF "$topic" || fail "the first result ($topic) is not listed"
keys Enter
wait_gone "Find in All Topics" || fail "Enter did not close the dialog"
wait_screen "Help: $topic" || fail "Enter did not show $topic"
eventually marked "first marker" || fail "the match is not marked on the page"

keys M-F4
expect_exit 0
expect_sane_terminal "after Alt+F4"
e2e_finish

#!/bin/sh
# SPDX-License-Identifier: MIT
# The viewers as a Unix program in a real terminal (tmux, 80x25): the page's keys q, F1, ?,
# Alt+Left and Alt+Right; the page's keys right after a sibling viewer returns; NO_COLOR; a help
# file piped in on standard input as - (the keys still come from the terminal), and a pipe that
# is not the help file; a FILE and --topic; and the message and exit status of a missing file.
# Usage: cli_keys_test.sh PATH/TO/zavo1 PATH/TO/zavo2 PATH/TO/docs

E2E_NAME=cli_keys
ZAVO1=$1
ZAVO2=$2
DOCS=$3
. "$(dirname "$0")/e2e_lib.sh"

mkdir "$WORK/docs"
cp "$DOCS/ZAVO1.TXT" "$DOCS/ZAVO2.TXT" "$WORK/docs/"
CAPTION="KRUB Hypertext Documents ZAVO1: "

e2e_start 80 25

# --- zavo1: the sibling zavo2 runs and ends by q; zavo1's page has the keys at once.
run_program "$WORK/docs" "TERM=tmux-256color '$ZAVO1'"
wait_screen "About KRUB" || fail "no About window"
keys M-o
wait_gone "About KRUB" || fail "Alt+O did not close the About window"
keys M-2
wait_screen "Help: Contents" || fail "Alt+2 did not start zavo2"
keys q
wait_screen "${CAPTION}Contents" || fail "q in zavo2 did not end it"
keys s
wait_screen "Select topic to display:" || fail "zavo1's page does not take s right after zavo2"
keys Escape
wait_gone "Select topic to display:" || fail "Escape did not close the Search dialog"

# --- Alt+Left goes back, Alt+Right forward again.
keys Tab Enter
wait_screen_re "${CAPTION}[A-Za-z]" || fail "Enter did not follow the first link"
wait_gone "${CAPTION}Contents" || fail "Enter did not leave Contents"
topic=$(row_text 1 | sed -E "s/.*${CAPTION}//; s/ *[═╗].*//")
keys M-Left
wait_screen "${CAPTION}Contents" || fail "Alt+Left did not go back"
keys M-Right
wait_screen "${CAPTION}$topic" || fail "Alt+Right did not go forward to '$topic'"

# --- F1 and ? open the key help; Escape and Enter close it.
keys F1
wait_screen "Alt+Right" || fail "F1 did not open the key help"
keys End
wait_screen "Alt+2" || fail "the key help does not list zavo1's Alt+2"
keys Escape
# The list shows its end now: the window is gone when its last lines are.
wait_gone "Alt+2" || fail "Escape did not close the key help"
keys '?'
wait_screen "Alt+Right" || fail "? did not open the key help"
keys Enter
wait_gone "Alt+Right" || fail "Enter did not close the key help"

# --- q closes the help window; with About closed, zavo1 ends.
keys q
expect_exit 0
expect_sane_terminal "after q"

# --- NO_COLOR: no colour at all, the selected link in reverse video.
run_program "$WORK/docs" "NO_COLOR=1 TERM=tmux-256color '$ZAVO2'"
wait_screen "Help: Contents" || fail "NO_COLOR: no start-up"
keys Tab
settle
# SGR colour parameters: 30-38, 40-48, 90-97, 100-107 (39 and 49, the default colours, are none).
colours=$(screen_sgr | grep -oE "$ESC\\[[0-9;]*m" | tr -d "$ESC[m" | tr ';' '\n' | grep -cE '^(3[0-8]|4[0-8]|9[0-7]|10[0-7])$')
[ "$colours" -eq 0 ] || fail "NO_COLOR: $colours colour parameters on the screen"
link_lit "A first help file" 7 || fail "NO_COLOR: the selected link is not in reverse video: $(sgr_row "$(find_text 'A first help file' | cut -d' ' -f2)" | od -c | head -6)"
keys q
expect_exit 0

# --- A help file down a pipe as -: shown, and the keys come from the terminal.
run_program "$WORK" "cat '$WORK/docs/ZAVO1.TXT' | TERM=tmux-256color '$ZAVO2' -"
wait_screen "Help: standard input: Contents" || fail "stdin: no start-up on the piped file"
wait_screen "ZAVO1 USER'S GUIDE" || fail "stdin: the piped file's Contents is not on the page"
keys Tab Enter
wait_gone "Help: standard input: Contents" || fail "stdin: Tab and Enter do not follow a link"
keys b
wait_screen "Help: standard input: Contents" || fail "stdin: b does not go back"
keys q
expect_exit 0
expect_sane_terminal "after a piped help file"

# --- With no FILE, a pipe on standard input is not the help file: the own file is shown.
run_program "$WORK/docs" "true | TERM=tmux-256color '$ZAVO2'"
wait_screen "Help: Contents" || fail "a pipe on standard input: the own file is not shown"
keys q
expect_exit 0

# --- "-" and --topic.
run_program "$WORK" "TERM=tmux-256color '$ZAVO2' --topic 'Marker lines' - <'$WORK/docs/ZAVO2.TXT'"
wait_screen "Help: standard input: Marker lines" || fail "--topic with - did not start at that topic"
keys q
expect_exit 0

# --- A FILE that is not there: told on standard error as the system words it, status 1, and
# the terminal is not taken over.
run_program "$WORK" "TERM=tmux-256color '$ZAVO1' nothing.txt"
expect_exit 1 --stderr-ok
[ "$(cat "$WORK/err")" = "zavo1: nothing.txt: No such file or directory" ] || fail "a missing FILE: $(cat "$WORK/err")"
expect_sane_terminal "after a missing FILE"

e2e_finish

#!/bin/sh
# SPDX-License-Identifier: MIT
# zavo1 in a real terminal (tmux, 80x25) on a copy of the bundled help: the About window over the
# help window, its banner click and OK, Tab and Enter, History and Back, Copy, the sibling viewer
# zavo2 run as a child, a sibling that is not where programs are (one planted beside the help file,
# with the current directory in PATH, is never run), and the way out.
# Usage: viewer1_test.sh PATH/TO/zavo1 PATH/TO/docs   (zavo2 is found next to zavo1)

E2E_NAME=viewer1
ZAVO1=$1
DOCS=$2
. "$(dirname "$0")/e2e_lib.sh"

mkdir "$WORK/docs"
cp "$DOCS/ZAVO1.TXT" "$DOCS/ZAVO2.TXT" "$WORK/docs/"
HELP="$WORK/docs/ZAVO1.TXT"
stamp=$(file_stamp "$HELP")
# A zavo3 beside the help file, in the current directory that PATH names below.
printf '#!/bin/sh\ntouch "%s"\n' "$WORK/planted-ran" >"$WORK/docs/zavo3"
chmod +x "$WORK/docs/zavo3"
CAPTION="KRUB Hypertext Documents ZAVO1: "

e2e_start 80 25

# --- Start-up: the About window (at column 6, row 1) over the help window (column 0, row 1).
run_program "$WORK/docs" "PATH=.:/usr/bin:/bin: TERM=tmux-256color '$ZAVO1'"
wait_screen "About KRUB and KRUB Hypertext Documentaion" || fail "no About window"
wait_screen "Presents:" || fail "no banner in the About window"
[ "$(find_text '╔[■]')" = "0 1" ] || fail "the help window is not at column 0, row 1"
row_text 1 | grep -qF "╔[■]  ╔[■]" || fail "the About window does not stand at column 6: $(row_text 1)"
screen | grep -qF "$CAPTION" && fail "the help window's caption shows through the About window"

# A click on the banner shows the second box; OK closes the window and uncovers the help window.
click_text "Presents:"
wait_screen "You must Click on OK to Run Program" || fail "the banner click did not show the second box"
screen | grep -qF "Presents:" && fail "the first box is still there after the click"
pos=$(find_text "│    OK    │") || fail "no OK button"
click_text "│    OK    │" 5
wait_gone "About KRUB" || fail "OK did not close the About window"
wait_screen "${CAPTION}Contents" || fail "no help window caption after the About window closed"
screen | grep -qF "Click on OK" && fail "the About window left a trace"

# --- Tab selects the first link in light cyan; Enter follows it.
keys Tab
eventually link_lit "Links" || fail "the first link is not light cyan: $(sgr_row 13 | od -c | head -8)"
keys Enter
wait_screen "${CAPTION}Links" || fail "Enter did not follow the first link"

# --- History after Contents, Links, Contents lists the topics newest first with the previous
# one selected; Enter shows it. Back walks down again.
keys c
wait_screen "${CAPTION}Contents" || fail "c did not show Contents"
keys t
wait_screen_re "╔\\[■\\] +History +╗" || fail "t did not open History"
keys Enter
wait_gone "History  " || fail "Enter did not close History"
wait_screen "${CAPTION}Links" || fail "History's preselected entry (Links) was not shown"
keys b
wait_screen "${CAPTION}Contents" || fail "b did not go back to Contents"

# --- Copy's button puts the whole topic in tmux's paste buffer.
keys p
wait_screen "Select text to copy to the Clipboard:" || fail "p did not open Copy"
click_text "║   Copy   ║" 5
wait_buffers 1 || fail "the Copy button made $(buffer_count) paste buffers, expected 1"
buffer | head -1 | grep -qxF "ZAVO1 USER'S GUIDE: READING HELP WITH THE VIEWER" ||
  fail "the copied text does not start with the topic's first line: $(buffer | head -2)"
[ "$(buffer | wc -l)" -gt 20 ] || fail "the copied text is not the whole topic"
wait_gone "Select text to copy to the Clipboard:" || fail "the Copy dialog stayed open"

# --- ZAVO&2 runs zavo2 (found next to zavo1) in the same terminal; when it ends, zavo1 is back
# as it was.
keys M-2
wait_screen "Help: Contents" || fail "Alt+2 did not start zavo2"
screen | grep -qF "$CAPTION" && fail "zavo1's window stayed on the screen under zavo2"
keys M-F4
wait_screen "${CAPTION}Contents" || fail "zavo1 did not come back after zavo2 ended"
wait_screen "ZAVO1 USER'S GUIDE" || fail "zavo1's page was not repainted"
screen | grep -qF "Help: Contents" && fail "zavo2's window stayed on the screen"
# The mouse and the keys still work: a click on a link, then Back.
click_text "Getting started" 1
wait_screen "${CAPTION}Getting started" || fail "zavo1 does not follow a click after zavo2"
keys b
wait_screen "${CAPTION}Contents" || fail "zavo1 does not take b after zavo2"

# --- ZAVO&3 names a program that is not where programs are: nothing runs, the viewer stays
# unchanged.
keys M-3
settle
wait_screen "${CAPTION}Contents" || fail "zavo1 did not come back after the missing zavo3"
screen | grep -qF "not found" && fail "the shell's complaint stayed over the windows"

# --- The close box ends the program (the About window is closed already).
click_text "[■]" 1
# Nothing was run for zavo3, so nothing complained either.
expect_exit 0
[ -e "$WORK/planted-ran" ] && fail "the zavo3 planted beside the help file was run"
wait_gone "$CAPTION" || fail "the window stayed on the shell's screen"
expect_sane_terminal "after the close box"
[ "$(file_stamp "$HELP")" = "$stamp" ] || fail "the help file changed"
[ "$(T display -p -t e2e '#{pane_title}')" = "e2e-title" ] || fail "the pane's title changed"

e2e_finish

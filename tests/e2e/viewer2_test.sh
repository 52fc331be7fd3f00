#!/bin/sh
# SPDX-License-Identifier: MIT
# zavo2 in a real terminal (tmux, 80x25) on a copy of the bundled help: start-up, Tab, Enter and
# click navigation, the selected link's colour, scrolling, the Search dialog, Copy into tmux's
# paste buffer, the terminal resized under an open dialog, and the way out through the close box.
# Usage: viewer2_test.sh PATH/TO/zavo2 PATH/TO/docs

E2E_NAME=viewer2
ZAVO2=$1
DOCS=$2
. "$(dirname "$0")/e2e_lib.sh"

mkdir "$WORK/docs"
cp "$DOCS/ZAVO1.TXT" "$DOCS/ZAVO2.TXT" "$WORK/docs/"
HELP="$WORK/docs/ZAVO2.TXT"
stamp=$(file_stamp "$HELP")

e2e_start 80 25

# --- Start-up: the Contents topic in the centred window (66 wide at column 7, row 1).
run_program "$WORK/docs" "TERM=tmux-256color '$ZAVO2'"
wait_screen "Help: Contents" || fail "no 'Help: Contents' caption"
[ "$(find_text '╔[■]')" = "7 1" ] || fail "the window is not at column 7, row 1: $(find_text '╔[■]')"
wait_screen "ZAVO2 AUTHOR'S REFERENCE" || fail "the Contents topic is not on the page"
[ "$(buffer_count)" -eq 0 ] || fail "a paste buffer appeared at start-up"

# --- Tab selects the first link, drawn in light cyan (bright cyan, SGR 96, with 16 colours).
keys Tab
eventually link_lit "A first help file" ||
  fail "the selected link is not light cyan: $(sgr_row "$(find_text 'A first help file' | cut -d' ' -f2)" | od -c | head -8)"
# Shift+Tab from the first link wraps to the last one (scrolling the page down to it); Tab comes
# back to the first, its line now the page's first row (screen row 5).
first_link_on_top() { [ "$(find_text "A first help file" | cut -d' ' -f2)" = 5 ] && link_lit "A first help file"; }
keys BTab Tab
eventually first_link_on_top || fail "Shift+Tab then Tab did not bring the first link to the page's first row"

# --- Enter follows it; b goes back.
keys Enter
wait_screen "Help: A first help file" || fail "Enter did not follow the selected link"
keys b
wait_screen "Help: Contents" || fail "b did not go back to Contents"

# --- A click on a link (on its third letter) follows it; a click on plain text does not.
click_text "Marker lines" 2
wait_screen "Help: Marker lines" || fail "a click on a link did not follow it"
keys c
wait_screen "Help: Contents" || fail "c did not show Contents"
click_text "This is volume 2" 3
settle
row_text 1 | grep -qF "Help: Contents" || fail "a click on plain text changed the topic"

# --- The Search dialog: Down selects the second name of the sorted list, Enter shows it.
keys s
wait_screen "Select topic to display:" || fail "s did not open the Search dialog"
pos=$(find_text "Select topic to display:")
px=${pos% *}
py=${pos#* }
# The list's frame starts one row below the prompt, its entries one column right of the prompt.
second=$(row_text $((py + 3)) | sed -E "s/^.{$((px + 1))}//; s/ *[▲█░▼│].*\$//")
[ -n "$second" ] || fail "cannot read the second entry of the Search list"
keys Down Enter
wait_screen "Help: $second" || fail "Down, Enter in Search did not show '$second'"
wait_gone "Select topic to display:" || fail "the Search dialog stayed on the screen"

# --- Copy: Escape cancels and leaves the clipboard alone; Enter (the Copy button) sends the
# topic's text through OSC 52 into tmux's paste buffer, its line ends as LF.
keys c
wait_screen "Help: Contents" || fail "c did not show Contents before Copy"
keys p
wait_screen "Select text to copy to the Clipboard:" || fail "p did not open the Copy dialog"
keys Escape
wait_gone "Select text to copy to the Clipboard:" || fail "Escape did not close the Copy dialog"
[ "$(buffer_count)" -eq 0 ] || fail "a cancelled Copy changed the clipboard"
keys p
wait_screen "Select text to copy to the Clipboard:" || fail "p did not open the Copy dialog again"
keys Enter
wait_buffers 1 || fail "Copy made $(buffer_count) paste buffers, expected 1"
buffer >"$WORK/copied"
# The expected text: the body of Contents, tabs expanded to the viewer's stops (columns 4, 8, ...:
# the usual stops of 4 after one leading column), each line followed by a line end.
LC_ALL=C awk 'BEGIN { RS = "\r\n" } /^\.TOPIC: *$/ { n++; getline; next } n == 1' "$HELP" |
  sed 's/^/x/' | expand -t 4 | sed 's/^x//' | iconv -f CP437 -t UTF-8 |
  sed "s/$(printf '\020')/►/g; s/$(printf '\021')/◄/g" >"$WORK/expected"
cmp -s "$WORK/copied" "$WORK/expected" ||
  fail "the copied text differs from the topic: $(diff "$WORK/expected" "$WORK/copied" | head -10)"
wait_gone "Select text to copy to the Clipboard:" || fail "the Copy dialog stayed open"

# --- Scrolling the long Contents topic: each page row against the topic's lines (the page is
# 64 columns from screen column 8, its 17 rows from screen row 5).
page_line() { row_text "$1" | sed -E 's/^.{8}//; s/^(.{64}).*$/\1/; s/ +$//'; }
topic_line() { sed -n "$1p" "$WORK/expected" | sed -E 's/^(.{64}).*$/\1/; s/ +$//'; }
# expect_top N WHEN: the page comes to show topic line N in its first row.
top_is() { [ "$(page_line 5)" = "$(topic_line "$1")" ]; }
expect_top() {
  eventually top_is "$1" ||
    fail "$2: the first page row is '$(page_line 5)', expected line $1 '$(topic_line "$1")'"
}
lines=$(wc -l <"$WORK/expected")
[ "$lines" -gt 34 ] || fail "the Contents topic has only $lines lines; the test needs more than two pages"
expect_top 1 "at the start"
keys Down
expect_top 2 "Down"
keys Up
expect_top 1 "Up"
keys PageDown
expect_top 18 "Page Down"
keys PageUp
expect_top 1 "Page Up"
keys C-End
expect_top $((lines - 16)) "Ctrl+End"
[ "$(page_line 21)" = "$(topic_line "$lines")" ] || fail "Ctrl+End: the last row is not the last line"
keys Down
settle
expect_top $((lines - 16)) "Down at the end"
keys C-Home
expect_top 1 "Ctrl+Home"

# --- The terminal resized again and again while the Search dialog is open: the dialog stays
# modal and usable, and closing it leaves no trace of it.
keys s
wait_screen "Select topic to display:" || fail "s did not open Search for the resizes"
for size in "100 30" "20 6" "60 20" "132 43" "30 10" "80 25"; do
  T resize-window -t e2e -x "${size% *}" -y "${size#* }"
  settle
done
wait_screen "Select topic to display:" || fail "the Search dialog is gone after the resizes"
keys Down Enter
wait_gone "Select topic to display:" || fail "the Search dialog did not take Enter after the resizes"
wait_screen "Help: $second" || fail "the Search dialog's choice was not shown after the resizes"
screen | grep -qF "Print Bar" && fail "the dialog left a trace on the screen"

# --- The close box ends the program; the shell's screen and modes come back.
click_text "[■]" 1
expect_exit 0
wait_gone "Help: " || fail "the window stayed on the shell's screen"
screen | grep -qF "status=" || fail "the shell's own screen (with the command line) did not come back"
expect_sane_terminal "after the close box"
[ "$(file_stamp "$HELP")" = "$stamp" ] || fail "the help file changed: $stamp -> $(file_stamp "$HELP")"
[ "$(T display -p -t e2e '#{pane_title}')" = "e2e-title" ] || fail "the pane's title changed"

# --- With 8 colours (TERM=screen) light cyan is bold cyan.
run_program "$WORK/docs" "TERM=screen '$ZAVO2'"
wait_screen "Help: Contents" || fail "no start-up with TERM=screen"
keys Tab
eventually link_lit "A first help file" 36 || fail "TERM=screen: the selected link is not cyan"
y=$(find_text "A first help file" | cut -d' ' -f2)
sgr_row "$y" | grep -qE "$ESC\\[([0-9;]*;)?1(;[0-9;]*)?m" || fail "TERM=screen: the selected link is not bold"
keys M-F4
expect_exit 0
expect_sane_terminal "after Alt+F4"

e2e_finish

#!/bin/sh
# SPDX-License-Identifier: MIT
# Both viewers at other terminal sizes: 100x30 (the window centred there, the page scrolled in
# both directions), 20x6 (smaller than every window: what fits is drawn, keys and Copy still
# work), and the terminal resized again and again while a modal dialog is open.
# Usage: sizes_test.sh PATH/TO/zavo1 PATH/TO/zavo2 PATH/TO/docs

E2E_NAME=sizes
ZAVO1=$1
ZAVO2=$2
DOCS=$3
. "$(dirname "$0")/e2e_lib.sh"

mkdir "$WORK/docs" "$WORK/gen"
cp "$DOCS/ZAVO1.TXT" "$DOCS/ZAVO2.TXT" "$WORK/docs/"

# A help file of known lines: 60 numbered lines, the fifth one 200 columns wide.
set --
i=1
while [ $i -le 60 ]; do
  if [ $i -eq 5 ]; then
    l="Line 005 wide:"
    j=1
    while [ $j -le 37 ]; do
      l="$l $(printf '%04d' $j)"
      j=$((j + 1))
    done
    set -- "$@" "$l!END"
  else
    set -- "$@" "Line $(printf '%03d' $i)"
  fi
  i=$((i + 1))
done
help_file "$WORK/gen/ZAVO2.TXT" ".TOPIC:" "Contents" "$@" ".TOPIC:" "Other" "See ◄Contents►."

e2e_start 100 30

# --- 100x30: viewer 2's window (66x22) centred at column 17, row 4; its page from row 8,
# column 18, 64 wide and 17 high.
run_program "$WORK/gen" "TERM=tmux-256color '$ZAVO2'"
wait_screen "Help: Contents" || fail "no start-up at 100x30"
[ "$(find_text '╔[■]')" = "17 4" ] || fail "the window is not centred at 100x30: $(find_text '╔[■]')"
page() { row_text $((8 + $1)) | sed -E 's/^.{18}//; s/^(.{64}).*$/\1/; s/ +$//'; }
# expect_page ROW TEXT WHEN: page row ROW comes to show TEXT.
page_is() { [ "$(page "$1")" = "$2" ]; }
expect_page() { eventually page_is "$1" "$2" || fail "$3: page row $1 is '$(page "$1")', expected '$2'"; }
expect_page 0 "Line 001" "start-up"
expect_page 16 "Line 017" "start-up"
keys PageDown
expect_page 0 "Line 018" "Page Down"
keys C-End
expect_page 16 "Line 060" "Ctrl+End"
expect_page 0 "Line 044" "Ctrl+End"
keys C-Home Right
# Columns 2-65 of the wide line (the 65th is a space).
expect_page 4 "ine 005 wide: 0001 0002 0003 0004 0005 0006 0007 0008 0009 0010" "Right"
expect_page 0 "ine 001" "Right"
keys End
# End shows the widest line's last column in the page's last column.
wide_ends() { page 4 | grep -qE '!END$'; }
eventually wide_ends || fail "End: the wide line does not end in the last column: '$(page 4)'"
keys Home
expect_page 0 "Line 001" "Home"
keys Left Up
settle
[ "$(page 0)" = "Line 001" ] || fail "Left and Up at the start moved the page: '$(page 0)'"
keys C-c
expect_exit 0
expect_sane_terminal "after Ctrl+C at 100x30"

# --- 20x6: smaller than the windows. Viewer 2's window is placed off the top left; what fits
# is drawn, the keys still work, and Copy still copies.
T resize-window -t e2e -x 20 -y 6
settle
run_program "$WORK/docs" "TERM=tmux-256color '$ZAVO2'"
i=0
while [ $i -lt 100 ] && [ "$(T display -p -t e2e '#{alternate_on}')" != 1 ]; do
  sleep 0.05
  i=$((i + 1))
done
settle
[ "$(T display -p -t e2e '#{alternate_on}')" = 1 ] || fail "20x6: zavo2 did not take the screen"
[ -z "$(screen | tr -d ' \n')" ] && fail "20x6: nothing drawn"
[ "$(screen | wc -l)" -le 6 ] || fail "20x6: drawn past the screen"
keys p
settle
keys Enter
wait_buffers 1 || fail "20x6: Copy made $(buffer_count) paste buffers"
buffer | head -1 | grep -qxF "ZAVO2 AUTHOR'S REFERENCE: WRITING HELP FILES" ||
  fail "20x6: the copied text: $(buffer | head -1)"
keys C-c
expect_exit 0
expect_sane_terminal "after Ctrl+C at 20x6"

# Viewer 1 there too, with its About window; Alt+F4 closes the About window, then the help window.
run_program "$WORK/docs" "TERM=tmux-256color '$ZAVO1'"
settle
[ "$(T display -p -t e2e '#{alternate_on}')" = 1 ] || fail "20x6: zavo1 did not take the screen"
keys M-F4
settle
keys M-F4
expect_exit 0
expect_sane_terminal "zavo1 at 20x6 after two Alt+F4"

# --- Resized over and over while zavo1's Copy dialog is open (the About window closed first):
# the dialog survives every size and its Copy button still works afterwards.
T resize-window -t e2e -x 80 -y 25
settle
run_program "$WORK/docs" "TERM=tmux-256color '$ZAVO1'"
wait_screen "Presents:" || fail "no About window for the resize test"
click_text "│    OK    │" 5
wait_gone "About KRUB" || fail "OK did not close the About window"
keys p
wait_screen "Select text to copy to the Clipboard:" || fail "p did not open Copy"
for size in "20 6" "100 30" "1 1" "21 7" "79 24" "200 60" "40 12" "2 1" "81 26" "20 6" "120 20" "80 25"; do
  T resize-window -t e2e -x "${size% *}" -y "${size#* }"
  sleep 0.05
done
settle
wait_screen "Select text to copy to the Clipboard:" || fail "the Copy dialog is gone after the resizes"
before=$(buffer_count)
click_text "║   Copy   ║" 5
wait_buffers $((before + 1)) || fail "the Copy button did nothing after the resizes"
buffer | head -1 | grep -qxF "ZAVO1 USER'S GUIDE: READING HELP WITH THE VIEWER" ||
  fail "the text copied after the resizes: $(buffer | head -1)"
wait_gone "Select text to copy" || fail "the Copy dialog stayed after Copy"
screen | grep -qF "Print Bar" && fail "the dialog left a trace after the resizes"
wait_screen "KRUB Hypertext Documents ZAVO1: Contents" || fail "the help window is not intact"
keys M-F4
expect_exit 0
expect_sane_terminal "after the resizes"

e2e_finish

#!/bin/sh
# SPDX-License-Identifier: MIT
# The everyday reader in a real terminal (tmux, 80x25), in zavo2 on a topic of 100 numbered
# lines: the keys of less (Space, j, k, g, G, < and >) typed one at a time with pauses as people
# type and all at once as a paste sends them; the position the frame shows; b Back to the topic
# before, never a page back; a terminal shrunk and grown again; ZAVO_OPTIONS=-M.
# Usage: less_keys_test.sh PATH/TO/zavo2

E2E_NAME=less_keys
ZAVO2=$1
. "$(dirname "$0")/e2e_lib.sh"

mkdir "$WORK/docs"
set -- ".TOPIC:" "Contents" "see ◄Other►"
i=1
while [ $i -le 100 ]; do
  set -- "$@" "line $i"
  i=$((i + 1))
done
help_file "$WORK/docs/ZAVO2.TXT" "$@" ".TOPIC:" "Other" "This is the other topic."

# top_is N: the page's first row (screen row 5) shows line N; "see" is the topic's first line,
# the link above line 1.
top_is() {
  if [ "$1" = see ]; then row_text 5 | grep -qE "║ *see "; else row_text 5 | grep -qE "║ *line $1 "; fi
}

# row_matches Y REGEX: row Y of the pane matches.
row_matches() { row_text "$1" | grep -qE "$2"; }

e2e_start 80 25
run_program "$WORK/docs" "TERM=tmux-256color '$ZAVO2'"
wait_screen "Help: Contents" || fail "no 'Help: Contents' caption"
# The bottom frame line tells where the page is: its top line, the topic's lines, how far it has come.
row_text 22 | grep -qF "► 1/101 16% ╝" || fail "no position in the frame at the start: $(row_text 22)"

# The page shows 17 rows: line 1 is the topic's second line, so a page down shows line 17 on top.
# key, then the line at the top: one key at a time, with pauses.
for step in "Space 17" "Space 34" "k 33" "j 34" "G 84" "j 84" "g see" "> 84" "< see" "j 1"; do
  set -- $step
  sleep 0.3
  if [ "$1" = Space ]; then keys Space; else T send-keys -t e2e -l "$1"; fi
  eventually top_is "$2" || fail "after $1 the top row is not line $2: $(row_text 5)"
done

row_text 22 | grep -qF "► 2/101 17% ╝" || fail "the frame does not show line 2: $(row_text 22)"
keys G
eventually top_is 84 || fail "G did not go to the last page"
row_text 22 | grep -qF "► 85/101 100% ╝" || fail "the frame does not show the last page: $(row_text 22)"

# All at once: Space Space k j G g j, as a paste would send them.
keys g
eventually top_is see || fail "g did not go to the first line"
T send-keys -t e2e -l "  kjGgjj"
eventually top_is 2 || fail "the keys sent at once end elsewhere than line 2: $(row_text 5)"

# b is Back, as B: from the other topic to Contents, at its first line.
keys Tab Enter
wait_screen "Help: Other" || fail "Enter did not follow the link"
T send-keys -t e2e -l b
wait_screen "Help: Contents" || fail "b did not go back to Contents"
eventually top_is see || fail "b did not come back to the first line of Contents"

# A shrunk terminal: the window moves onto it and is no larger than it, its frame whole, the
# position still in the frame; the terminal grown again gives it its place and size back.
T resize-window -t e2e -x 60 -y 15
eventually row_matches 14 '^╚.*1/101 .*╝$' ||
  fail "the window does not fit the shrunk terminal: $(screen)"
row_text 0 | grep -qE "^╔.*Help: Contents.*╗$" || fail "the title bar is not on the shrunk terminal's top row: $(row_text 0)"
T resize-window -t e2e -x 80 -y 25
eventually row_matches 22 '^       ╚.*1/101 .*╝ *$' ||
  fail "the window did not get its place back in the grown terminal: $(screen)"

T send-keys -t e2e -l q
expect_exit 0
expect_sane_terminal "after q"

# ZAVO_OPTIONS=-M, as a user sets it once: the window starts maximized, the whole terminal.
run_program "$WORK/docs" "ZAVO_OPTIONS=-M TERM=tmux-256color '$ZAVO2'"
wait_screen "Help: Contents" || fail "ZAVO_OPTIONS=-M: no start-up"
eventually row_matches 24 '^╚.*1/101 .*╝$' || fail "ZAVO_OPTIONS=-M: the window does not fill the terminal: $(screen)"
row_matches 0 '^╔.*Help: Contents.*╗$' || fail "ZAVO_OPTIONS=-M: the title bar is not the top row: $(row_text 0)"
T send-keys -t e2e -l q
expect_exit 0
e2e_finish

#!/bin/sh
# SPDX-License-Identifier: MIT
# What a file, a terminal or a user can throw at the viewers in a real terminal (tmux): a help
# file full of escape sequences (shown as glyphs; the pane's title, the clipboard and the screen
# untouched), a missing help file and a directory in its place, a file truncated under the
# viewer, unusable terminal types, no UTF-8, Ctrl+Z and fg, SIGTERM, SIGHUP, SIGINT and Ctrl+C.
# Usage: hostile_terminal_test.sh PATH/TO/zavo1 PATH/TO/zavo2 PATH/TO/docs

E2E_NAME=hostile
ZAVO1=$1
ZAVO2=$2
DOCS=$3
. "$(dirname "$0")/e2e_lib.sh"

mkdir "$WORK/docs" "$WORK/esc" "$WORK/none" "$WORK/dir" "$WORK/dir/ZAVO2.TXT" "$WORK/cut"
cp "$DOCS/ZAVO1.TXT" "$DOCS/ZAVO2.TXT" "$WORK/docs/"
TITLE=e2e-title

# expect_untouched WHEN: the pane's title is ours and no paste buffer was made.
expect_untouched() {
  [ "$(T display -p -t e2e '#{pane_title}')" = "$TITLE" ] ||
    fail "$1: the pane's title became '$(T display -p -t e2e '#{pane_title}')'"
  [ "$(buffer_count)" -eq 0 ] || fail "$1: the clipboard was set: $(buffer | od -c | head -3)"
}

e2e_start 80 25

# --- Escape sequences in topic names and bodies: clear screen, set title (OSC 0 and 2, ended by
# BEL and by ST), set the clipboard (OSC 52), cursor moves, colours, leaving the alternate screen,
# a full reset. The viewer shows each byte as its glyph (ESC as ←, BEL as •).
E=$(printf '\033')
B=$(printf '\007')
CLIP=$(printf 'PWNED-CLIP' | base64)
{
  printf '.TOPIC:\r\nContents\r\n'
  printf 'Clear%s[2J%s[H here\r\n' "$E" "$E"
  printf 'Title%s]0;PWNED-TITLE%s there\r\n' "$E" "$B"
  printf 'Clip%s]52;c;%s%s end\r\n' "$E" "$CLIP" "$B"
  printf 'Move%s[20;1HX%s[31mred%s[0m%s7%s8\r\n' "$E" "$E" "$E" "$E" "$E"
  printf 'Leave%s[?1049l%s[?25l%sc reset\r\n' "$E" "$E" "$E"
  printf 'See \021Named%s]2;PWNED-NAME%s\\\020 now.\r\n' "$E" "$E"
  printf '.TOPIC:\r\nNamed%s]2;PWNED-NAME%s\\\r\n' "$E" "$E"
  printf 'Body%s]52;c;%s%s\\ and %s]0;PWNED-BODY%s\r\n' "$E" "$CLIP" "$E" "$E" "$B"
} >"$WORK/esc/ZAVO2.TXT"
stamp=$(file_stamp "$WORK/esc/ZAVO2.TXT")
run_program "$WORK/esc" "TERM=tmux-256color '$ZAVO2'"
wait_screen "Help: Contents" || fail "no start-up on the file of escape sequences"
for text in "Clear←[2J←[H here" "Title←]0;PWNED-TITLE• there" "Clip←]52;c;$CLIP• end" \
  "Move←[20;1HX←[31mred←[0m←7←8" "Leave←[?1049l←[?25l←c reset" "See ◄Named←]2;PWNED-NAME←\\► now."; do
  screen | grep -qF -- "$text" || fail "not shown as glyphs: $text"
done
[ "$(T display -p -t e2e '#{alternate_on}')" = 1 ] || fail "the file's bytes left the alternate screen"
row_text 1 | grep -qF "Help: Contents" || fail "the file's bytes moved the window: $(row_text 1)"
expect_untouched "showing escape sequences"
# The link whose name holds an OSC sequence, followed by Tab and Enter: the caption shows it.
keys Tab Enter
wait_screen "Help: Named←]2;PWNED-NAME←\\" || fail "the link named by escape sequences was not followed"
wait_screen "Body←]52;c;$CLIP←\\ and ←]0;PWNED-BODY•" || fail "the topic's body is not shown as glyphs"
expect_untouched "following a link named by escape sequences"
keys b s Enter
settle
expect_untouched "searching among names with escape sequences"
keys C-c
expect_exit 0
expect_sane_terminal "after the escape sequences"
expect_untouched "after the viewer ended"
[ "$(file_stamp "$WORK/esc/ZAVO2.TXT")" = "$stamp" ] || fail "the help file changed"

# --- No help file, and a directory by that name: the message with the full path, then the
# program ends when it is acknowledged, with exit status 1.
for case in none dir; do
  run_program "$WORK/$case" "TERM=tmux-256color '$ZAVO2'"
  wait_screen "Help file $WORK/$case/ZAVO2.TXT not found." || fail "$case: no missing-file message"
  keys Enter
  expect_exit 1
  expect_sane_terminal "after the missing-file message ($case)"
done
run_program "$WORK/none" "TERM=tmux-256color '$ZAVO1'"
wait_screen "Help file $WORK/none/ZAVO1.TXT not found." || fail "zavo1: no missing-file message"
screen | grep -qF "About KRUB" && fail "zavo1 opened its About window without a help file"
keys Enter
expect_exit 1
expect_sane_terminal "zavo1 after the missing-file message"

# --- The help file truncated while the viewer runs: the next topic cannot be read, the memory
# message shows, the window closes and the program ends with exit status 1.
help_file "$WORK/cut/ZAVO2.TXT" ".TOPIC:" "Contents" "Go to ◄Second►." ".TOPIC:" "Second" "The second topic."
run_program "$WORK/cut" "TERM=tmux-256color '$ZAVO2'"
wait_screen "Help: Contents" || fail "no start-up for the truncated file"
: >"$WORK/cut/ZAVO2.TXT"
click_text "Second"
wait_screen "Insufficient memory to display Help." || fail "no memory message for the truncated file"
keys Enter
expect_exit 1
expect_sane_terminal "after the truncated file"

# --- Terminal types that cannot be used: a clear message, exit status 2, nothing sent to the
# terminal, its modes as they were.
type_line "stty -g >'$WORK/stty-before'"
wait_file "$WORK/stty-before" ":" || fail "stty -g did not run"
for term in dumb no-such-terminal-type; do
  rm -f "$WORK/output"
  T pipe-pane -t e2e -o "cat >'$WORK/output'"
  run_program "$WORK/docs" "TERM=$term '$ZAVO2'"
  expect_exit 2 --stderr-ok
  T pipe-pane -t e2e
  case $term in
    dumb) grep -qxF "zavo2: terminal type 'dumb' cannot position the cursor" "$WORK/err" ||
      fail "TERM=dumb: message '$(cat "$WORK/err")'" ;;
    *) grep -qxF "zavo2: terminal type '$term' is not known" "$WORK/err" ||
      fail "TERM=$term: message '$(cat "$WORK/err")'" ;;
  esac
  if [ -s "$WORK/output" ] && grep -q "$E" "$WORK/output"; then
    fail "TERM=$term: escape sequences reached the terminal: $(od -c "$WORK/output" | head -5)"
  fi
  rm -f "$WORK/stty-after"
  type_line "stty -g >'$WORK/stty-after'"
  wait_file "$WORK/stty-after" ":" || fail "stty -g did not run after TERM=$term"
  cmp -s "$WORK/stty-before" "$WORK/stty-after" || fail "TERM=$term changed the terminal's modes"
done
# Without TERM at all.
run_program "$WORK/docs" "env -u TERM '$ZAVO2'"
expect_exit 2 --stderr-ok
grep -qxF "zavo2: the terminal type is not set (TERM)" "$WORK/err" || fail "no TERM: message '$(cat "$WORK/err")'"

# --- No UTF-8 (LANG=C): ASCII stand-ins, nothing but ASCII on the screen.
run_program "$WORK/docs" "LANG=C LC_ALL=C TERM=tmux-256color '$ZAVO2'"
wait_screen "Help: Contents" || fail "LANG=C: no start-up"
keys Tab
wait_screen "First time? Write <A first help file>." || fail "LANG=C: no ASCII link markers"
eventually link_lit "A first help file" || fail "LANG=C: the selected link is not light cyan"
screen | LC_ALL=C grep -q '[^ -~]' && fail "LANG=C: characters outside ASCII: $(screen | LC_ALL=C grep '[^ -~]' | head -2)"
keys Enter
wait_screen "Help: A first help file" || fail "LANG=C: Enter did not follow the link"
keys C-c
expect_exit 0
expect_sane_terminal "after LANG=C"

# --- Ctrl+Z stops the viewer with the terminal restored (the shell sees 128 + SIGTSTP); fg
# brings it back repainted and working.
run_program "$WORK/docs" "TERM=tmux-256color '$ZAVO2'"
wait_screen "Help: Contents" || fail "no start-up for Ctrl+Z"
keys C-z
expect_exit 148
wait_gone "Help: Contents" || fail "Ctrl+Z left the window on the screen"
expect_sane_terminal "while stopped"
type_line "fg"
wait_screen "Help: Contents" || fail "fg did not repaint the window"
wait_screen "ZAVO2 AUTHOR'S REFERENCE" || fail "fg did not repaint the page"
keys Tab Enter
wait_screen "Help: A first help file" || fail "the viewer does not take keys after fg"
keys C-c
wait_gone "Help: " || fail "Ctrl+C after fg did not end the viewer"
expect_sane_terminal "after fg and Ctrl+C"

# --- SIGTERM, SIGHUP, SIGINT and another signal that ends a program: the terminal restored,
# then the status a shell gives a program the signal killed (128 + its number); zavo1 with its
# About window still open.
for run in "TERM:143:$ZAVO2:Help: Contents" "HUP:129:$ZAVO2:Help: Contents" "INT:130:$ZAVO1:Presents:" \
  "USR1:138:$ZAVO1:Presents:"; do
  sig=${run%%:*}
  rest=${run#*:}
  want=${rest%%:*}
  rest=${rest#*:}
  prog=${rest%%:*}
  rm -f "$WORK/pid"
  run_program "$WORK/docs" "sh -c 'echo \$\$ >\"$WORK/pid\"; exec env TERM=tmux-256color \"$prog\"'"
  wait_screen "${rest#*:}" || { fail "no start-up for SIG$sig"; continue; }
  kill -s "$sig" "$(cat "$WORK/pid")"
  expect_exit "$want"
  wait_gone "Help: " || fail "SIG$sig left the window on the screen"
  expect_sane_terminal "after SIG$sig"
done

# --- The terminal hangs up (its pane is killed): the viewer ends instead of reading a dead
# terminal for ever.
rm -f "$WORK/pid"
cat >"$WORK/gone.sh" <<EOF
echo \$\$ >'$WORK/pid'
cd '$WORK/docs' && exec env TERM=tmux-256color '$ZAVO2'
EOF
T2 new-session -d -s gone -x 80 -y 25 "sh '$WORK/gone.sh'"
wait_file "$WORK/pid" "" && sleep 1
pid=$(cat "$WORK/pid" 2>/dev/null)
if [ -n "$pid" ]; then
  T2 kill-pane -t gone
  i=0
  while kill -0 "$pid" 2>/dev/null && [ $i -lt 100 ]; do
    sleep 0.05
    i=$((i + 1))
  done
  kill -0 "$pid" 2>/dev/null && fail "the viewer still runs after its terminal hung up"
else
  fail "the viewer did not start in a second window"
fi

# --- Ctrl+C in zavo1 with both windows open.
run_program "$WORK/docs" "TERM=tmux-256color '$ZAVO1'"
wait_screen "Presents:" || fail "no zavo1 for Ctrl+C"
keys C-c
expect_exit 0
expect_sane_terminal "zavo1 after Ctrl+C"
expect_untouched "at the end"

e2e_finish

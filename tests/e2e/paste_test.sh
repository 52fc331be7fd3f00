#!/bin/sh
# SPDX-License-Identifier: MIT
# Pasting and typing in a real terminal (tmux, 80x25). tmux's paste-buffer -p sends a paste
# bracketed when the program asked for it: pasted onto zavo1's page or About window, "p", three
# Tabs and Enter (and a large paste of such keys and sibling shortcuts) print nothing and run no
# program; pasted into zavo2's find bar, Find dialog and Copy box, the text lands there as text;
# after the viewer ends, a bracketed paste into the shell is plain text again. Then letters
# outside code page 437 typed into a UTF-8 file's fields, one at a time with pauses and all at
# once, are all taken.
# Usage: paste_test.sh PATH/TO/zavo1 PATH/TO/zavo2

E2E_NAME=paste
ZAVO1=$1
ZAVO2=$2
. "$(dirname "$0")/e2e_lib.sh"

# A spooler and sibling viewers of our own, which only say that they ran.
mkdir "$WORK/bin" "$WORK/v1" "$WORK/u8"
for p in lp lpr zavo2 zavo3; do
  printf '#!/bin/sh\ncat >/dev/null\necho %s >>"%s/ran"\n' "$p" "$WORK" >"$WORK/bin/$p"
  chmod +x "$WORK/bin/$p"
done
help_file "$WORK/v1/ZAVO1.TXT" ".TOPIC:" "Contents" "A page with ◄Other►." ".TOPIC:" "Other" "other page"
printf '\357\273\277.TOPIC:\r\nContents\r\nThe letter \317\211 and caf\303\251.\r\n' >"$WORK/u8/u8.txt"

# paste TEXT: TEXT (printf escapes) pasted into the pane as tmux pastes a buffer.
paste() {
  printf "$1" >"$WORK/pasted"
  T load-buffer -b zavo "$WORK/pasted"
  T paste-buffer -p -d -b zavo -t e2e
}

# bar_has TEXT: the find bar's row holds TEXT.
bar_has() { screen | grep -E "(Find|Not found|Wrapped):" | grep -qF -- "$1"; }
bar() { screen | grep -E "(Find|Not found|Wrapped):"; }

nothing_ran() {
  [ -e "$WORK/ran" ] && fail "$1: a paste ran $(sort "$WORK/ran" | uniq -c | tr '\n' ' ')"
  rm -f "$WORK/ran"
}

e2e_start 80 25

# --- zavo1: pastes on the About window and on the page are ignored.
run_program "$WORK/v1" "PATH='$WORK/bin':/usr/bin:/bin TERM=tmux-256color '$ZAVO1'"
wait_screen "Presents:" || fail "no About window"
paste 'p\t\t\t\r'
settle
wait_screen "Presents:" || fail "a paste on the About window changed it"
keys M-o
wait_gone "About KRUB" || fail "Alt+O did not close the About window"
paste 'p\t\t\t\r'
settle
screen | grep -qF "Select text to copy" && fail "a pasted p opened the Copy dialog"
nothing_ran "p Tab Tab Tab Enter on the page"
# About 100 KB of the keys that print and that start the siblings (Alt+2, Alt+3).
awk 'BEGIN { for (i = 0; i < 8000; i++) printf "p\t\t\t\r\0332\0333x"; }' >"$WORK/big"
T load-buffer -b big "$WORK/big"
T paste-buffer -p -d -b big -t e2e
settle
screen | grep -qF "A page with" || fail "the page is gone after a large paste"
nothing_ran "a large paste on the page"
keys Tab
eventually link_lit "Other" || fail "Tab after the pastes did not light the link"
keys M-F4
expect_exit 0
nothing_ran "zavo1"
expect_sane_terminal "after zavo1"
# Bracketed paste is off again: the shell gets the pasted command as it is.
paste 'echo pasted-after-exit'
keys Enter
wait_screen_re "^pasted-after-exit" || fail "a paste into the shell after zavo1 is not plain text"
screen | grep -qF "[200~" && fail "bracketed paste left on for the shell"

# --- zavo2: a paste goes into the find bar, the Find dialog and the Copy box as text.
run_program "$WORK/u8" "PATH='$WORK/bin':/usr/bin:/bin TERM=tmux-256color '$ZAVO2' u8.txt"
wait_screen "u8.txt: Contents" || fail "zavo2: no start-up"
keys /
wait_screen "Find:" || fail "/ did not open the find bar"
paste 'let\317\211\ter\r'
eventually bar_has "letω er" || fail "the find bar does not hold the pasted text as text: $(bar)"
keys Escape
wait_gone "Find:" || fail "Escape did not close the find bar"
settle
keys F
wait_screen "Find in All Topics" || fail "F did not open the Find dialog"
paste 'caf\303\251\r'
wait_screen "café" || fail "the paste is not in the Find dialog"
screen | grep -qF "lines found" && fail "a pasted CR started the search"
keys Escape
wait_gone "Find in All Topics" || fail "Escape did not close the Find dialog"
settle
keys p
wait_screen "Select text to copy" || fail "p did not open the Copy dialog"
keys C-End
paste 'p\t\t\t\rnext'
wait_screen "next" || fail "the paste is not in the Copy box"
settle
screen | grep -qF "Select text to copy" || fail "the paste closed the Copy dialog"
nothing_ran "a paste into the Copy box"
keys Escape
wait_gone "Select text to copy" || fail "Escape did not close the Copy dialog"

# --- zavo2: letters outside code page 437, typed one at a time with pauses and all at once.
type_slowly() {
  for ch in "$@"; do
    T send-keys -t e2e -l "$ch"
    sleep 0.2
  done
}
keys /
wait_screen "Find:" || fail "/ did not open the find bar again"
type_slowly "ω"
eventually bar_has "Find:      ω" || fail "ω typed alone did not reach the find bar: $(bar)"
keys BSpace
type_slowly a ω b
eventually bar_has "aωb" || fail "aωb typed slowly is not in the find bar: $(bar)"
bar_has "Not found:" || fail "aωb was found: $(bar)"
keys C-u Escape
settle
keys /
T send-keys -t e2e -l "aωb€"
eventually bar_has "aωb€" || fail "aωb€ typed at once is not in the find bar: $(bar)"
keys Escape
settle
keys F
wait_screen "Find in All Topics" || fail "F did not open the Find dialog again"
type_slowly a ω b
T send-keys -t e2e -l "ωé"
wait_screen "aωbωé" || fail "the Find dialog did not take aωb and ωé"
keys Escape
wait_gone "Find in All Topics" || fail "Escape did not close the Find dialog"
settle
keys p
wait_screen "Select text to copy" || fail "p did not open the Copy dialog again"
keys C-End
type_slowly a ω
T send-keys -t e2e -l "bω"
wait_screen "aωbω" || fail "the Copy box did not take aω and bω"
keys Escape
wait_gone "Select text to copy" || fail "Escape did not close the Copy dialog"
keys M-F4
expect_exit 0
nothing_ran "zavo2"
expect_sane_terminal "after zavo2"
e2e_finish

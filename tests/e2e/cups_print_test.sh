#!/bin/sh
# SPDX-License-Identifier: MIT
# Printing through a real print service: a private cupsd with a cups-pdf queue as the default
# destination (tests/e2e/cups_lib.sh), zavo2 in tmux printing a long topic from the Copy
# dialog's print bar with the real lp, and the PDF's text read back with pdftotext: every line
# of the topic, in order, with its code page 437 glyphs as the same Unicode characters, none lost
# at a page break. Skips (77) only when cupsd cannot start.
# Usage: cups_print_test.sh PATH/TO/zavo2

E2E_NAME=cups
ZAVO2=$1
. "$(dirname "$0")/e2e_lib.sh"
. "$(dirname "$0")/cups_lib.sh"

trap 'cups_stop; e2e_cleanup' EXIT
# In this shell, not a subshell: the daemon is this script's to stop.
if ! cups_start >"$WORK/why"; then
  echo "SKIP: $(cat "$WORK/why")"
  exit 77
fi

# The two fonts of the service's table for UTF-8 text (cups_font_table).
for family in "Liberation Mono" "DejaVu Sans Mono"; do
  fc-list ":family=$family" | grep -q . || fail "the font $family is not installed (tools/ensure-deps.sh)"
done

# A topic of 150 numbered lines, three pages and more at the service's 70 lines a page, in code
# page 437: each line with box lines and an accented letter, every tenth with a link (its marks
# print as the arrows they are drawn as), and the rest of the code page's upper half in lines of
# its own in the middle. The first line reads like the start of a PostScript program: told the
# text's type, the service prints it as text rather than running it. The same lines in UTF-8 are
# what the PDF must hold, in order.
mkdir "$WORK/docs"
set -- ".TOPIC:" "Contents" "%!PS-Adobe-3.0 is where this topic starts, as text"
n=1
while [ $n -le 150 ]; do
  line="║ Printed line $n of the long topic: café, Ça ═╬═ ║"
  [ $((n % 10)) -eq 0 ] && line="$line see ◄Contents►"
  set -- "$@" "$line"
  [ $n -eq 70 ] && set -- "$@" "ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»" \
    "░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀" "αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■"
  n=$((n + 1))
done
help_file "$WORK/docs/utf8.txt" "$@"
iconv -f UTF-8 -t IBM437 "$WORK/docs/utf8.txt" >"$WORK/docs/ZAVO2.TXT" || fail "cannot write the topic in code page 437"
rm "$WORK/docs/utf8.txt"
shift 2
for line in "$@"; do printf '%s\n' "$line"; done >"$WORK/expected"

e2e_start 80 25
run_program "$WORK/docs" "CUPS_SERVER='$CUPS_SERVER' PATH=/usr/bin:/bin TERM=tmux-256color '$ZAVO2'"
wait_screen "Help: Contents" || fail "no start-up"
keys p
wait_screen "Select text to copy to the Clipboard:" || fail "no Copy dialog"
keys M-i
if pdf=$(cups_wait_pdf); then
  pdftotext -layout "$pdf" "$WORK/printed.txt"
  # Line for line, without the page breaks (form feeds), the margins and blank lines.
  sed 's/\f//g; s/^[[:space:]]*//; s/[[:space:]]*$//' "$WORK/printed.txt" | grep -v '^$' >"$WORK/printed-lines"
  cmp -s "$WORK/expected" "$WORK/printed-lines" ||
    fail "the PDF's text is not the topic's lines in order, glyphs and all: $(diff "$WORK/expected" "$WORK/printed-lines" | head -5)"
  pages=$(pdfinfo "$pdf" 2>/dev/null | sed -n 's/^Pages: *//p')
  [ "${pages:-0}" -ge 3 ] || fail "the long topic took ${pages:-no} pages, expected three or more"
else
  fail "no PDF came out of the queue: $(tail -3 "$CUPS_DIR/log/error_log" 2>/dev/null)"
fi
wait_screen "Select text to copy to the Clipboard:" || fail "the dialog did not come back after printing"
keys Escape C-c
expect_exit 0
expect_sane_terminal "after printing"
e2e_finish

#!/bin/sh
# SPDX-License-Identifier: MIT
# Usage: grep_test.sh PROGRAM NAME — `--grep` of one viewer without a terminal: what it prints
# (links as --dump writes them, --raw), its exit statuses (0 a line matched, 1 none did, 2 an
# error), a line the expression gives up on, the pattern compiled for the file's encoding and
# the empty pattern.
set -u
prog=$1
name=$2
fail() { echo "FAIL: $*"; exit 1; }
export LC_ALL=C.UTF-8

work=$(mktemp -d "${TMPDIR:-/tmp}/zavo-grep.XXXXXX")
trap 'rm -rf "$work"' EXIT

# run ARGS...: sets out, err and status.
run() {
  "$prog" --grep "$@" >"$work/out" 2>"$work/err"
  status=$?
  out=$(cat "$work/out")
  err=$(cat "$work/err")
}
# check WHAT STATUS OUT ERR: ERR is a glob the whole of standard error must match ("" = empty).
check() {
  [ "$status" = "$2" ] || fail "$1: exited $status, not $2 (err: $err)"
  [ "$out" = "$3" ] || fail "$1: printed
$out
wanted
$3"
  case $err in $4) ;; *) fail "$1: said on standard error: $err" ;; esac
}

xs=xxxxxxxxxxxxxxxxxxxxxxxxx # 25
# Code page 437: a link, é as 0x82, a literal "k?" and the byte 0x80 (Ç).
cp="$work/cp437.txt"
printf '.TOPIC:\r\nContents\r\nSee \021Other\020 now.\r\n\202t\202 \200\r\nk? here\r\n.TOPIC:\r\nOther\r\nx? plain\r\n' >"$cp"
# UTF-8: ω, and both forms of link marker.
u8="$work/utf8.txt"
printf '.TOPIC:\r\nContents\r\n\317\211 and \303\251\r\n\342\227\204Other\342\226\272 and \021Other\020\r\n.TOPIC:\r\nOther\r\nplain\r\n' >"$u8"
# Lines on which (x+x+)+y passes PCRE2's match limit, or does not need to.
lim="$work/limit.txt"
printf '.TOPIC:\r\nContents\r\n%s\r\nxxy here\r\n%s then xxy\r\nxxy again\r\n.TOPIC:\r\nOther\r\n\txxy\r\n' "$xs" "$xs" >"$lim"

# --- Links as --dump writes them; --raw keeps the markers.
run See "$cp"
check "links" 0 "Contents:1:See [Other] now." ""
run --raw See "$cp"
check "links --raw" 0 "Contents:1:See ◄Other► now." ""
run and "$u8"
check "UTF-8 links" 0 "$(printf 'Contents:1:ω and é\nContents:2:[Other] and [Other]')" ""
run --raw -E 'Other. and' "$u8"
check "UTF-8 links --raw" 0 "Contents:2:◄Other► and ◄Other►" ""

# --- Statuses: no line, an invalid expression, a file that is not there.
run nothing "$cp"
check "no match" 1 "" ""
run -E '(x' "$cp"
check "invalid expression" 2 "" "$name: not a valid expression: *"
run x "$work/none.txt"
check "missing file" 2 "" "$name: *none.txt*"

# --- The match limit: the line is named on standard error (status 2); the lines after it, in
# the same topic and the next, are still found. A line PCRE2 can tell has no "y" does not match.
run -E '(x+x+)+y' "$lim"
check "match limit" 2 "$(printf 'Contents:2:xxy here\nContents:4:xxy again\nOther:1:   xxy')" \
  "$name: Contents:3: the expression gave up on this line (*limit*)"
# Into one file, the message stands between the lines around it.
"$prog" --grep -E '(x+x+)+y' "$lim" >"$work/both" 2>&1
case $(cat "$work/both") in
  "Contents:2:xxy here
$name: Contents:3: the expression gave up on this line ("*")
Contents:4:xxy again
Other:1:   xxy") ;;
  *) fail "match limit, both outputs in one: $(cat "$work/both")" ;;
esac
printf '.TOPIC:\r\nContents\r\n%s\r\nxxy here\r\n' "$xs" >"$work/two.txt"
run -E '(x+x+)+y' "$work/two.txt"
check "a line of x, then a match" 0 "Contents:2:xxy here" ""

# --- The pattern is compiled for the file's encoding.
run -E 'ω' "$u8"
check "UTF-8 expression" 0 "Contents:1:ω and é" ""
run -E '^.\s' "$u8"
check "UTF-8 expression in characters" 0 "Contents:1:ω and é" ""
run -E 'ét.' "$cp"
check "code page 437 expression" 0 "Contents:2:été Ç" ""
run 'ÉTÉ' "$cp"
check "code page 437 letter case" 0 "Contents:2:été Ç" ""
for args in "-E x€" "-E k€" "k€" "-E [€]" "-E \\Q€\\E"; do
  # shellcheck disable=SC2086
  run $args "$cp"
  check "'$args' in code page 437" 1 "" "$name: note: $cp is in code page 437, which has no '€': no line holds it"
done
run -E 'k€?' "$cp"
check "an optional unheld character" 0 "Contents:3:k? here" "$name: note: *"
# An escape names a character as a typed one does: é is its byte 0x82, never the byte 0xE9.
for pattern in '\x{00E9}t' '\xE9t' '[\x{00E0}-\x{00E9}]t'; do
  run -E "$pattern" "$cp"
  check "'$pattern' in code page 437" 0 "Contents:2:été Ç" ""
done
for pattern in '\x{20AC}' '[\x{20AC}]'; do
  run -E "$pattern" "$cp"
  check "'$pattern' in code page 437" 1 "" "$name: note: $cp is in code page 437, which has no '€': no line holds it"
done
run -E '\x{03C9}' "$u8"
check "an escaped character in UTF-8" 0 "Contents:1:ω and é" ""

# --- A UTF-8 character cut short by the end of its line is shown as invalid on that line, as
# --dump shows it, and the next line printed starts as it is; so does a name that ends in one.
cut="$work/cut.txt"
printf '.TOPIC:\r\nContents\r\nx \346\227\r\nx ok\r\n.TOPIC:\r\nN\346\227\r\nx too\r\n' >"$cut"
run --encoding=utf-8 x "$cut"
check "a cut character" 0 "$(printf 'Contents:1:x \357\277\275\357\277\275\nContents:2:x ok\nN\357\277\275\357\277\275:1:x too')" ""

# --- An empty pattern matches every line, as in grep.
every="$(printf 'Contents:1:See [Other] now.\nContents:2:été Ç\nContents:3:k? here\nOther:1:x? plain')"
for pattern in "" "-E" "-E \\K"; do
  case $pattern in
    "") run "" "$cp" ;;
    "-E") run -E "" "$cp" ;;
    *) run -E '\K' "$cp" ;;
  esac
  check "empty pattern '$pattern'" 0 "$every" ""
done
echo "ok"

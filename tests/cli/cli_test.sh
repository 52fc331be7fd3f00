#!/bin/sh
# SPDX-License-Identifier: MIT
# Usage: cli_test.sh PROGRAM NAME VERSION DOCS HOOKS — the command line of one viewer without a
# terminal: --help and --version, bad usage (status 2), the text outputs (--list, --sorted,
# --dump, --dump-all, --raw) of a FILE, of the current directory's file and of standard input,
# the failures of a file or topic (status 1), the default options of ZAVO_OPTIONS, each with one line on standard error that begins
# with the program's name. HOOKS is the library preloaded to cut a file short while it is read
# (tests/common/file_hooks.cpp).
set -u
prog=$1
name=$2
version=$3
docs=$4
hooks=$5
file=$(echo "$name" | tr a-z A-Z).TXT
fail() { echo "FAIL: $*"; exit 1; }
export LC_ALL=C.UTF-8
# The help path is the test's own.
unset ZAVOPATH

work=$(mktemp -d "${TMPDIR:-/tmp}/zavo-cli.XXXXXX")
work=$(cd "$work" && pwd -P)
trap 'rm -rf "$work"' EXIT

out=$("$prog" --version </dev/null 2>&1) || fail "--version exited $?"
[ "$out" = "$name $version" ] || fail "--version printed: $out"

for h in --help -h; do
  out=$("$prog" $h </dev/null 2>&1) || fail "$h exited $?"
  echo "$out" | grep -q "$file" || fail "$h does not name $file: $out"
  echo "$out" | grep -q -- "--dump-all" || fail "$h does not list --dump-all: $out"
  # The keys of the window, as the key help lists them (the keys that find included).
  for keys in "Tab, Shift+Tab" "/, Ctrl+F" "n, F3" "N, Shift+F3" "F1, ?"; do
    echo "$out" | grep -qF -- "  $keys " || fail "$h does not list the keys '$keys': $out"
  done
done

# --- Bad usage: status 2 and one line "NAME: ...".
for args in "-x" "--bogus" "--help --list" "a.txt b.txt" "--sorted" "--raw" "--list --dump-all" "-t" "--version=1" \
  "--encoding=latin1" "--encoding" "--grep --encoding=ebcdic x" "--grep --encoding"; do
  # shellcheck disable=SC2086
  err=$("$prog" $args </dev/null 2>&1 >/dev/null)
  status=$?
  [ "$status" = 2 ] || fail "'$args' exited $status, not 2"
  [ "$(echo "$err" | wc -l)" = 1 ] || fail "'$args' printed more than one line: $err"
  case $err in "$name: "*) ;; *) fail "'$args' printed: $err" ;; esac
done

# A small help file of our own: a link, a tab, a byte that is no ASCII (0x81, u-umlaut).
help="$work/small.txt"
printf 'before the first topic\r\n.TOPIC:\r\nContents\r\nSee \021Zebra\020 and \021Alpha\020.\r\n\tTabbed\r\n.TOPIC:\r\nZebra\r\nZ \201 z\r\n.TOPIC:\r\nAlpha\r\nA\r\n' >"$help"

expect() { # expect WHAT GOT WANTED
  [ "$2" = "$3" ] || fail "$1: got
$2
wanted
$3"
}

expect "--list" "$("$prog" --list "$help")" "$(printf 'Contents\nZebra\nAlpha')"
expect "--list --sorted" "$("$prog" --list --sorted "$help")" "$(printf 'Alpha\nContents\nZebra')"
expect "--dump" "$("$prog" "$help" --dump)" "$(printf 'See [Zebra] and [Alpha].\n   Tabbed')"
expect "--dump NAME" "$("$prog" --dump=zebra "$help")" "Z ü z"
expect "--dump --raw" "$("$prog" --dump=Contents --raw "$help")" "$(printf 'See ◄Zebra► and ◄Alpha►.\n   Tabbed')"
expect "--dump in ASCII" "$(LC_ALL=C "$prog" --dump -t Zebra "$help")" "Z ? z"
expect "--dump-all" "$("$prog" --dump-all "$help")" "$(printf 'Contents\n========\nSee [Zebra] and [Alpha].\n   Tabbed\n\nZebra\n=====\nZ ü z\n\nAlpha\n=====\nA')"
expect "--topic is --dump's NAME" "$("$prog" --dump -t Alpha "$help")" "A"

# --- ZAVO_OPTIONS: defaults before the command line's own; one that does not go with a text
# output is left out; a bad one is bad usage with a message that names the variable.
expect "ZAVO_OPTIONS with --dump" "$(ZAVO_OPTIONS='-M --watch -t Alpha' "$prog" --dump "$help")" "A"
expect "ZAVO_OPTIONS under -t" "$(ZAVO_OPTIONS='-t Alpha' "$prog" --dump -t Zebra "$help")" "Z ü z"
for defaults in "--bogus" "--list" "-M guide.txt"; do
  err=$(ZAVO_OPTIONS=$defaults "$prog" --list "$help" </dev/null 2>&1 >/dev/null)
  status=$?
  [ "$status" = 2 ] || fail "ZAVO_OPTIONS='$defaults' exited $status, not 2"
  case $err in "$name: ZAVO_OPTIONS: "*) ;; *) fail "ZAVO_OPTIONS='$defaults' printed: $err" ;; esac
done
# --resume in ZAVO_OPTIONS is left out by the text outputs, which keep no reading state; on their
# command line it is bad usage.
state="$work/state"
expect "ZAVO_OPTIONS=--resume with --dump" "$(XDG_STATE_HOME=$state ZAVO_OPTIONS=--resume "$prog" --dump -t Alpha "$help")" "A"
expect "ZAVO_OPTIONS=--resume with --list" "$(XDG_STATE_HOME=$state ZAVO_OPTIONS=--resume "$prog" --list "$help" | head -1)" "Contents"
[ -e "$state" ] && fail "a text output wrote a reading state: $(find "$state")"
err=$(XDG_STATE_HOME=$state "$prog" --resume --dump "$help" </dev/null 2>&1 >/dev/null)
status=$?
[ "$status" = 2 ] || fail "--resume --dump exited $status, not 2"
[ "$err" = "$name: --resume goes with the viewer (see $name --help)" ] || fail "--resume --dump printed: $err"
[ -e "$state" ] && fail "--resume --dump wrote a reading state"

out=$(ZAVO_OPTIONS=--bogus "$prog" --version </dev/null 2>&1) || fail "--version with a bad ZAVO_OPTIONS exited $?"
[ "$out" = "$name $version" ] || fail "--version with a bad ZAVO_OPTIONS printed: $out"

# --- Standard input: a pipe, or "-".
expect "a pipe" "$(cat "$help" | "$prog" --list)" "$(printf 'Contents\nZebra\nAlpha')"
expect "-" "$("$prog" --dump=Alpha - <"$help")" "A"
expect "--dump-all of a pipe" "$(cat "$help" | "$prog" --dump-all)" "$("$prog" --dump-all "$help")"
expect "--grep of -" "$("$prog" --grep tabbed - <"$help")" "Contents:2:   Tabbed"
expect "--grep of a pipe" "$(cat "$help" | "$prog" --grep -E 'A$')" "Alpha:1:A"

# --- A help file in UTF-8 (a byte-order mark before the marker line; both forms of link marker;
# a control character, an invalid byte), and the user's word on the encoding both ways.
u8="$work/utf8.txt"
printf '\357\273\277.TOPIC:\r\nContents\r\n\342\227\204\303\211T\303\211\342\226\272, \021\316\243\316\237\020 \033[2J \377\r\n.TOPIC:\r\n\303\251t\303\251\r\nsummer\r\n.TOPIC:\r\n\317\203\316\277\r\nwise\r\n.TOPIC:\r\nzed\r\n' >"$u8"
expect "UTF-8 --list --sorted" "$("$prog" --list --sorted "$u8")" "$(printf 'Contents\nzed\n\303\251t\303\251\n\317\203\316\277')"
expect "UTF-8 --dump" "$("$prog" --dump "$u8")" "[ÉTÉ], [ΣΟ] ␛[2J �"
expect "UTF-8 --dump --raw" "$("$prog" --dump --raw "$u8")" "◄ÉTÉ►, ◄ΣΟ► ␛[2J �"
expect "UTF-8 --dump in ASCII" "$(LC_ALL=C "$prog" --dump "$u8")" "[?T?], [??] ?[2J ?"
expect "UTF-8 link to a folded name" "$("$prog" --dump=ÉTÉ "$u8")" "summer"
expect "UTF-8 --dump-all" "$("$prog" --dump-all "$u8" | sed -n 4,6p)" "$(printf '\nété\n===')"
expect "UTF-8 --grep folds letters" "$("$prog" --grep 'étÉ' "$u8")" "Contents:1:[ÉTÉ], [ΣΟ] ␛[2J �"
expect "UTF-8 --grep --raw" "$("$prog" --grep --raw 'étÉ' "$u8")" "Contents:1:◄ÉTÉ►, ◄ΣΟ► ␛[2J �"
expect "UTF-8 read as code page 437" "$("$prog" --encoding cp437 --dump=sigma "$u8" 2>&1)" \
  "$name: no topic 'sigma' in $u8"
# ... where the byte-order mark is three glyphs of line 1, which then is no marker line.
expect "UTF-8 read as code page 437 (names)" "$("$prog" --encoding=cp437 --list "$u8")" "$(printf '├⌐t├⌐\n╧â╬┐\nzed')"
expect "code page 437 read as UTF-8" "$("$prog" --encoding=utf-8 --dump=zebra "$help")" "Z � z"
# Read as code page 437, the file's bytes for É are two glyphs, which the pattern's É is not.
"$prog" --grep --encoding=cp437 'ÉTÉ' "$u8" >/dev/null && fail "--grep --encoding=cp437 found ÉTÉ"
expect "--grep --encoding=cp437" "$("$prog" --grep --encoding cp437 SUMMER "$u8")" "├⌐t├⌐:1:summer"

# --- The current directory's file, found whatever the case of its name.
mkdir "$work/here"
cp "$help" "$work/here/$(echo "$file" | tr A-Z a-z)"
expect "own file" "$(cd "$work/here" && "$prog" --list </dev/null)" "$(printf 'Contents\nZebra\nAlpha')"

# --- The help path: with no own file here, the directories of ZAVOPATH, then the installation's
# share/zavo (beside bin/ of a tree the program is copied into, as cmake --install puts it).
mkdir "$work/empty" "$work/guides" "$work/more" "$work/prefix" "$work/prefix/bin" "$work/prefix/share" \
  "$work/prefix/share/zavo"
printf '.TOPIC:\r\nContents\r\nfrom the path\r\n' >"$work/guides/$(echo "$file" | tr A-Z a-z)"
printf '.TOPIC:\r\nContents\r\nmore\r\n.TOPIC:\r\nIndex\r\nan index\r\n' >"$work/more/Guide.txt"
printf '.TOPIC:\r\nContents\r\ninstalled\r\n' >"$work/prefix/share/zavo/$file"
cp "$prog" "$work/prefix/bin/$name"
inempty() { (cd "$work/empty" && "$@" </dev/null); }
expect "ZAVOPATH" "$(inempty env ZAVOPATH="$work/more::$work/guides" "$prog" --dump)" "from the path"
expect "the current directory first" "$(cd "$work/here" && ZAVOPATH="$work/guides" "$prog" --list </dev/null)" \
  "$(printf 'Contents\nZebra\nAlpha')"
expect "the installation's" "$(inempty "$work/prefix/bin/$name" --dump)" "installed"
expect "ZAVOPATH before the installation's" \
  "$(inempty env ZAVOPATH="$work/guides" "$work/prefix/bin/$name" --dump)" "from the path"
# A bare NAME that is not here, with or without .TXT, any letter case; a path is never looked up.
expect "a NAME on the path" "$(inempty env ZAVOPATH="$work/more" "$prog" --dump=index guide)" "an index"
expect "a NAME.TXT on the path" "$(inempty env ZAVOPATH="$work/more" "$prog" --list GUIDE.TXT)" \
  "$(printf 'Contents\nIndex')"
expect "the installation's other volume" "$(inempty "$work/prefix/bin/$name" --dump "$(echo "$name" | tr a-z A-Z)")" \
  "installed"
expect "a path is not looked up" "$(inempty env ZAVOPATH="$work/more" "$prog" --list ./guide 2>&1)" \
  "$name: ./guide: No such file or directory"
# --where: the file, then the directories searched; status 1 and the missing file's message
# when none holds it.
expect "--where" "$(inempty env ZAVOPATH="$work/more:$work/guides" "$work/prefix/bin/$name" --where)" "$(printf '%s\n' \
  "$work/guides/$(echo "$file" | tr A-Z a-z)" "searched:" "  $work/empty (the current directory)" \
  "  $work/more (ZAVOPATH)" "  $work/guides (ZAVOPATH)" "  $work/prefix/share/zavo (the installation's)")"
expect "--where NAME" "$(inempty env ZAVOPATH="$work/more" "$prog" --where guide | head -n 1)" "$work/more/Guide.txt"
expect "--where of the current directory" "$(cd "$work/here" && "$prog" --where | head -n 1)" \
  "$work/here/$(echo "$file" | tr A-Z a-z)"
out=$(inempty "$prog" --where 2>"$work/where.err")
status=$?
[ "$status" = 1 ] || fail "--where of nothing exited $status, not 1"
case $out in "searched:"*"  $work/empty (the current directory)"*) ;; *) fail "--where of nothing printed: $out" ;; esac
expect "--where of nothing says" "$(cat "$work/where.err")" "$name: Help file $work/empty/$file not found."

# --- The bundled guide dumps whole, every topic of --list headed in order.
bundled="$docs/$file"
[ "$("$prog" --dump-all "$bundled" | grep -c '^=\+$')" = "$("$prog" --list "$bundled" | wc -l)" ] ||
  fail "--dump-all of $file does not head every topic"

# --- Failures: status 1 and one line "NAME: ...".
printf 'no marker here\n' >"$work/plain.txt"
check_fails() { # check_fails WHAT TEXT ARGS...
  what=$1
  text=$2
  shift 2
  err=$("$@" </dev/null 2>&1 >/dev/null)
  status=$?
  [ "$status" = 1 ] || fail "$what exited $status, not 1"
  [ "$(echo "$err" | wc -l)" = 1 ] || fail "$what printed more than one line: $err"
  case $err in "$name: "*"$text"*) ;; *) fail "$what printed: $err" ;; esac
}
check_fails "a missing file" "No such file" "$prog" --list "$work/none.txt"
check_fails "a directory" "directory" "$prog" --dump-all "$work"
check_fails "not a help file" "not a help file" "$prog" --dump "$work/plain.txt"
check_fails "not a help file (dump-all)" "not a help file" "$prog" --dump-all "$work/plain.txt"
check_fails "no such topic" "no topic 'Nothing'" "$prog" --dump=Nothing "$help"
# A name needs only as much of its start as tells it from the others, by --dump= and by -t;
# otherwise the nearest names.
printf '.TOPIC:\r\nContents\r\nc\r\n.TOPIC:\r\nGetting started\r\ngs\r\n.TOPIC:\r\nGetting help\r\ngh\r\n' >"$work/names.txt"
expect "--dump=PREFIX" "$("$prog" --dump="getting s" "$work/names.txt")" "gs"
expect "--dump -t PREFIX" "$("$prog" --dump -t CONT "$work/names.txt")" "c"
check_fails "no unique topic" "no topic 'getting'; did you mean: Getting help, Getting started" \
  "$prog" --dump=getting "$work/names.txt"
check_fails "a slip in a topic's name" "no topic 'Getting stared'; did you mean: Getting started" \
  "$prog" --dump "-tGetting stared" "$work/names.txt"
check_fails "no own file" "$file not found" sh -c "cd '$work' && exec '$prog' --list"

# A file cut short while --dump-all reads it (after its first read of the file's head and one
# read of the dump, by the preloaded hook): a failure, not a dump of what was left as a success.
awk 'BEGIN { for (i = 0; i < 20000; i++) printf ".TOPIC:\r\nTopic %d\r\nline of text for topic %d\r\n", i, i }' >"$work/big.txt"
check_fails "a file cut short while read" "changed while it was read" env ASAN_OPTIONS=verify_asan_link_order=0 \
  LD_PRELOAD="$hooks" ZAVO_HOOK_SHRINK="$work/big.txt" ZAVO_HOOK_SHRINK_AFTER=2 "$prog" --dump-all "$work/big.txt"

# --- Control bytes in a file's or a topic's name are escaped in the message, which stays one line
# (as zavocheck and zavopack write them): nothing of a name acts on the terminal.
odd="$work/b$(printf '\n\033[31m\007')d.txt"
printf 'no marker here\n' >"$odd"
check_shown() { # check_shown WHAT STATUS SHOWN ARGS...
  what=$1
  want=$2
  shown=$3
  shift 3
  err=$("$@" </dev/null 2>&1 >/dev/null)
  status=$?
  [ "$status" = "$want" ] || fail "$what exited $status, not $want"
  [ "$(printf '%s\n' "$err" | wc -l)" = 1 ] || fail "$what printed more than one line: $err"
  case $err in "$name: "*"$shown"*) ;; *) fail "$what printed: $err" ;; esac
  [ "$(printf '%s' "$err" | tr -d '\040-\176\200-\377' | wc -c)" = 0 ] || fail "$what printed control bytes: $err"
}
check_shown "a file's name" 1 "$work/b\\n\\e[31m\\x07d.txt" "$prog" --dump "$odd"
check_shown "a file's name (dump-all)" 1 "$work/b\\n\\e[31m\\x07d.txt" "$prog" --dump-all "$odd"
check_shown "a topic's name" 1 "'a\\e]0;t\\x07b'" "$prog" --dump="$(printf 'a\033]0;t\007b')" "$help"
check_shown "--grep's file" 2 "$work/b\\n\\e[31m\\x07d.txt" "$prog" --grep x "$odd"

# A FILE for the window is checked before the terminal is: the system's words, status 1, also
# where there is no terminal at all.
for what in "missing:$work/none.txt:No such file or directory" "directory:$work:Is a directory"; do
  shown=${what#*:}
  reason=${shown#*:}
  shown=${shown%%:*}
  err=$(setsid "$prog" "$shown" </dev/null 2>&1 >/dev/null)
  status=$?
  [ "$status" = 1 ] || fail "the window of a ${what%%:*} FILE exited $status, not 1"
  expect "the window of a ${what%%:*} FILE" "$err" "$name: $shown: $reason"
done

# --- Standard output that cannot take the text (a full device): status 2 and the reason, for
# every text the program prints.
for args in "--list $help" "--dump $help" "--dump-all $help" "--grep Zebra $help" "--help" \
  "--version"; do
  # shellcheck disable=SC2086
  err=$("$prog" $args </dev/null 2>&1 >/dev/full)
  status=$?
  [ "$status" = 2 ] || fail "'$args' to a full device exited $status, not 2"
  expect "'$args' to a full device" "$err" "$name: cannot write to standard output: No space left on device"
done

# Without a terminal to draw on: a clear message and status 2, not a hang or a crash.
err=$(cd "$work/here" && setsid "$prog" </dev/null 2>&1 >/dev/null)
status=$?
[ "$status" = 2 ] || fail "without a terminal it exited $status"
case $err in "$name: "*) ;; *) fail "without a terminal it said: $err" ;; esac
echo "ok"

#!/bin/sh
# SPDX-License-Identifier: MIT
# The zavocheck program itself: its exit status for a clean file, errors, warnings with and
# without --werror (-W error) and a file it cannot read, the form of its lines, and a help file
# read from standard input.
# Usage: cli_exit_status.sh PATH/TO/zavocheck
set -u
Z=$1
WORK=$(mktemp -d "${TMPDIR:-/tmp}/zavocheck-cli.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
FAILED=0
fail() { echo "FAIL: $*"; FAILED=1; }

# expect STATUS ARGS...: zavocheck ARGS exits with STATUS; its output is in $WORK/out, $WORK/err.
expect() {
  want=$1
  shift
  "$Z" "$@" >"$WORK/out" 2>"$WORK/err"
  got=$?
  [ "$got" = "$want" ] || fail "zavocheck $*: exit status $got, expected $want: $(cat "$WORK/out" "$WORK/err")"
}

printf '.TOPIC:\r\nContents\r\nSee \021Intro\020.\r\n.TOPIC:\r\nIntro\r\nBack to \021Contents\020.\r\n' >"$WORK/CLEAN.TXT"
printf '.TOPIC:\r\nContents\r\nSee \021Nowhere\020.\r\n' >"$WORK/BROKEN.TXT"
printf '.TOPIC:\r\nContents\r\nx\r\n.TOPIC:\r\nColophon\r\ny\r\n' >"$WORK/LONELY.TXT"

expect 0 "$WORK/CLEAN.TXT"
grep -qx "$WORK/CLEAN.TXT: 2 topics, 2 links, 0 errors, 0 warnings" "$WORK/out" || fail "summary: $(cat "$WORK/out")"
expect 1 "$WORK/BROKEN.TXT"
grep -qx "$WORK/BROKEN.TXT:3:5: error: link to 'Nowhere', which is not a topic of this file" "$WORK/out" ||
  fail "error line: $(cat "$WORK/out")"
expect 0 "$WORK/LONELY.TXT"
grep -q "^$WORK/LONELY.TXT:5:1: warning: topic 'Colophon' " "$WORK/out" || fail "warning line: $(cat "$WORK/out")"
expect 1 --werror "$WORK/LONELY.TXT"
expect 0 --werror --search-only=Colophon "$WORK/LONELY.TXT"
expect 2 "$WORK/MISSING.TXT"
grep -qx "zavocheck: $WORK/MISSING.TXT: No such file or directory" "$WORK/err" || fail "unreadable: $(cat "$WORK/err")"
expect 2 "$WORK"
expect 2 --no-such-option "$WORK/CLEAN.TXT"
expect 1 -W error "$WORK/LONELY.TXT"
expect 0 -W no-unreached -W error "$WORK/LONELY.TXT"
expect 2 -W no-broken-link "$WORK/BROKEN.TXT"
# No file and no pipe: nothing to check.
expect 2 </dev/null
grep -qx "zavocheck: no file to check (see --help)" "$WORK/err" || fail "no file: $(cat "$WORK/err")"

# Standard input: down a pipe with no FILE, or as '-' (also from a redirected file).
"$Z" <"$WORK/BROKEN.TXT" >"$WORK/out" 2>&1 && fail "a redirected file without '-' is not read: $(cat "$WORK/out")"
got=$(cat "$WORK/BROKEN.TXT" | "$Z")
[ $? = 1 ] || fail "pipe: exit status, $got"
[ "$got" = "(standard input):3:5: error: link to 'Nowhere', which is not a topic of this file
(standard input): 1 topic, 1 link, 1 error, 0 warnings" ] || fail "pipe: $got"
got=$(cat "$WORK/CLEAN.TXT" | "$Z" -)
[ $? = 0 ] || fail "'-' from a pipe: exit status, $got"
[ "$got" = "(standard input): 2 topics, 2 links, 0 errors, 0 warnings" ] || fail "'-' from a pipe: $got"
expect 1 - "$WORK/CLEAN.TXT" <"$WORK/BROKEN.TXT"
grep -qx "(standard input): 1 topic, 1 link, 1 error, 0 warnings" "$WORK/out" || fail "'-' redirected: $(cat "$WORK/out")"
grep -qx "$WORK/CLEAN.TXT: 2 topics, 2 links, 0 errors, 0 warnings" "$WORK/out" || fail "'-' then a file: $(cat "$WORK/out")"
printf '' | "$Z" - >"$WORK/out" 2>&1
[ $? = 1 ] || fail "empty standard input: $(cat "$WORK/out")"
grep -q "^(standard input):1:1: error: no topics" "$WORK/out" || fail "empty standard input: $(cat "$WORK/out")"
expect 0 --help
grep -q "^Usage: zavocheck" "$WORK/out" || fail "--help: $(cat "$WORK/out")"
expect 0 --version
grep -qE "^zavocheck [0-9]+\.[0-9]+" "$WORK/out" || fail "--version: $(cat "$WORK/out")"
# Standard output that cannot take the findings (a full device): status 2 and the reason, also
# where the file itself is clean or has errors, and in JSON.
for args in "$WORK/CLEAN.TXT" "$WORK/BROKEN.TXT" "--format=json $WORK/BROKEN.TXT" "--help"; do
  # shellcheck disable=SC2086
  "$Z" $args >/dev/full 2>"$WORK/err"
  got=$?
  [ "$got" = 2 ] || fail "zavocheck $args to a full device: exit status $got, expected 2"
  grep -qx "zavocheck: cannot write to standard output: No space left on device" "$WORK/err" ||
    fail "zavocheck $args to a full device: $(cat "$WORK/err")"
done
[ $FAILED = 0 ] && echo "zavocheck: exit status 0, 1 and 2 as expected"
exit $FAILED

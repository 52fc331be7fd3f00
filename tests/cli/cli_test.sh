#!/bin/sh
# Usage: cli_test.sh PROGRAM NAME VERSION — checks the command line of one viewer without a terminal.
set -u
prog=$1
name=$2
version=$3
file=$(echo "$name" | tr a-z A-Z).TXT
fail() { echo "FAIL: $*"; exit 1; }

out=$("$prog" --version </dev/null 2>&1) || fail "--version exited $?"
[ "$out" = "$name $version" ] || fail "--version printed: $out"

out=$("$prog" --help </dev/null 2>&1) || fail "--help exited $?"
echo "$out" | grep -q "$file" || fail "--help does not name $file: $out"

for args in "foo" "-x" "--help extra" "ZAVO1.TXT"; do
    # shellcheck disable=SC2086
    err=$("$prog" $args </dev/null 2>&1 >/dev/null)
    status=$?
    [ "$status" = 2 ] || fail "'$args' exited $status, not 2"
    [ "$(echo "$err" | wc -l)" = 1 ] || fail "'$args' printed more than one line: $err"
    echo "$err" | grep -q "$file of the current directory" || fail "'$args' printed: $err"
done

# Without a terminal to draw on: a clear message and status 2, not a hang or a crash.
err=$(setsid "$prog" </dev/null 2>&1 >/dev/null)
status=$?
[ "$status" = 2 ] || fail "without a terminal it exited $status"
[ -n "$err" ] || fail "without a terminal it said nothing"
echo "ok"

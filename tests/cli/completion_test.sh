#!/bin/bash
# SPDX-License-Identifier: MIT
# Usage: completion_test.sh SCRIPT BIN DOCS — bash with the completion SCRIPT loaded completes
# the five programs of BIN as a user's Tab would: options (read from each program's --help),
# the values of --encoding and --format, topic names of the help file on the line (or of the
# viewer's own file) after -t and --dump=, directories after --html, and files. Each case sets
# COMP_WORDS as bash splits a line ("=" is a word break) and reads COMPREPLY.
set -u
script=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
bin=$2
docs=$3
fail() { echo "FAIL: $*"; failed=1; }
failed=0
export LC_ALL=C.UTF-8
unset ZAVOPATH

work=$(mktemp -d "${TMPDIR:-/tmp}/zavo-completion.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/site" "$work/own"
printf '.TOPIC:\r\nContents\r\nc\r\n.TOPIC:\r\nGetting started\r\ng\r\n.TOPIC:\r\nGetting help\r\nh\r\n' >"$work/guide.txt"
cp "$docs/ZAVO2.TXT" "$work/own/"
: >"$work/guide2.txt"

# complete DIR WORD...: COMPREPLY, one a line, for the line WORD... with the cursor at the end
# of its last word (of word CURSOR when that is set), completed in DIR.
complete_in() {
  local dir=$1
  shift
  (cd "$dir" && PATH="$bin:/usr/bin:/bin" bash --norc --noprofile -c '
    source "$0" || exit 3
    COMP_WORDS=("$@")
    COMP_CWORD=${CURSOR:-$((${#COMP_WORDS[@]} - 1))}
    COMP_LINE="$*"
    COMP_POINT=${#COMP_LINE}
    completion=$(complete -p "$1") || exit 4
    func=${completion#*-F }
    func=${func%% *}
    "$func" "$1" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    printf "%s\n" "${COMPREPLY[@]}"' "$script" "$@")
}

# expect DIR WANTED WORD...: the replies, sorted and joined by "|", are WANTED.
expect() {
  local dir=$1 wanted=$2 got
  shift 2
  got=$(complete_in "$dir" "$@" | LC_ALL=C sort | paste -sd '|')
  [ "$got" = "$wanted" ] || fail "'$*' in $dir: got '$got', wanted '$wanted'"
}

# Options, from each program's own --help.
expect "$work" "--dump|--dump-all|--dump=" zavo1 --d
expect "$work" "--where" zavo2 --wh
expect "$work" "--watch|--where|--wrap" zavo1 --w
expect "$work" "--topic=" zavo2 --to
expect "$work" "--case" zavo1 --grep --c
expect "$work" "--max-errors=" zavocheck --max
expect "$work" "--help|--html=" zavoexport --h
expect "$work" "--to-cp437|--to-utf8" zavopack --to
# Every option of a table is offered, and nothing else: the viewers' keys are no options.
for program in zavo1 zavo2 zavocheck zavoexport zavopack; do
  got=$(complete_in "$work" "$program" - | sort | paste -sd ' ')
  for option in --help --version; do
    case " $got " in *" $option "*) ;; *) fail "$program -: no $option in '$got'" ;; esac
  done
  echo "$got" | grep -qE '(^| )[^-]' && fail "$program -: a reply that is no option: '$got'"
done
# Values: encodings, formats, kinds of warning, directories.
expect "$work" "utf-8" zavo1 --encoding = u
expect "$work" "cp437|utf-8" zavocheck --encoding ""
expect "$work" "--encoding=utf-8" zavo2 --encoding=u  # "=" no word break
expect "$work" "json" zavocheck --format = j
expect "$work" "no-broken-link" zavocheck -W no-br
expect "$work" "own|site" zavoexport --html = ""
# Topic names of the FILE on the line, after -t and --dump=, letter case ignored, each one word.
CURSOR=2 expect "$work" 'Getting\ help|Getting\ started' zavo2 -t get guide.txt
expect "$work" 'Getting\ help' zavo2 guide.txt --dump = "Getting h"
CURSOR=1 expect "$work" "--dump=Contents" zavo1 --dump=c guide.txt --raw
expect "$work" "--dump=Contents" zavo1 guide.txt --dump=c
# ... or of the viewer's own file.
expect "$work/own" 'Writing\ a\ Contents\ topic|Writing\ good\ topics' zavo2 -t wri
# Files otherwise.
expect "$work" "guide.txt|guide2.txt" zavo1 gui
expect "$work" "guide.txt|guide2.txt" zavocheck --werror gu
[ "$failed" = 0 ] && echo "ok"
exit $failed

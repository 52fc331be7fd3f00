#!/bin/sh
# SPDX-License-Identifier: MIT
# The licence tag every tracked source file carries on its first line (after a script's #! line):
#   // SPDX-License-Identifier: MIT   in C++ sources and headers (.cpp, .h, .inc)
#   # SPDX-License-Identifier: MIT    in shell and Python scripts and CMake files
# Usage: tools/spdx-headers.sh [--check] [PATH...]
#   Adds the line to each file under PATHs (default: the whole tree) that lacks it; with
#   --check changes nothing, lists the files that lack it and exits 1 if there are any.
#   Outside a git checkout it exits 77 (skipped).
set -eu
check=false
if [ "${1:-}" = --check ]; then
  check=true
  shift
fi
if ! top=$(git -C "$(dirname "$0")" rev-parse --show-toplevel 2>/dev/null); then
  # The tracked files are git's to tell; a tree outside git (a source tarball) has no such list.
  echo "not a git checkout, so no list of tracked files: nothing checked"
  exit 77
fi
cd "$top"
TAG="SPDX-License-Identifier: MIT"

# comment FILE: the comment leader of FILE's kind, or nothing for a file that carries no tag.
comment() {
  case $1 in
    *.cpp | *.h | *.inc) echo "//" ;;
    *.sh | *.py | *.cmake | *.cmake.in | */CMakeLists.txt | CMakeLists.txt) echo "#" ;;
  esac
}

# tagged FILE LEADER: FILE has the tag on its first line, or on its second after a #! line.
tagged() {
  first=$(head -n 1 "$1")
  case $first in
    "#!"*) line=$(sed -n 2p "$1") ;;
    *) line=$first ;;
  esac
  [ "$line" = "$2 $TAG" ]
}

missing=0
git ls-files -z -- "$@" | tr '\0' '\n' >"${TMPDIR:-/tmp}/spdx-files.$$"
trap 'rm -f "${TMPDIR:-/tmp}/spdx-files.$$" "${TMPDIR:-/tmp}/spdx-new.$$"' EXIT
while IFS= read -r file; do
  leader=$(comment "$file")
  [ -n "$leader" ] && [ -f "$file" ] || continue
  tagged "$file" "$leader" && continue
  if $check; then
    echo "$file"
    missing=$((missing + 1))
    continue
  fi
  new=${TMPDIR:-/tmp}/spdx-new.$$
  case $(head -n 1 "$file") in
    "#!"*) { head -n 1 "$file"; echo "$leader $TAG"; tail -n +2 "$file"; } >"$new" ;;
    *) { echo "$leader $TAG"; cat "$file"; } >"$new" ;;
  esac
  # Overwrite in place, so the file keeps its mode (scripts stay executable).
  cat "$new" >"$file"
  echo "tagged $file"
done <"${TMPDIR:-/tmp}/spdx-files.$$"
if $check && [ $missing -gt 0 ]; then
  echo "$missing files lack the line '$TAG' (tools/spdx-headers.sh adds it)" >&2
  exit 1
fi
exit 0

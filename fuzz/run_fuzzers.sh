#!/bin/sh
# SPDX-License-Identifier: MIT
# Builds the fuzz targets with clang in their own build directory and runs each for a bounded
# time from its committed seed corpus. New inputs go to the build directory, never into the
# committed corpus; a crash, a sanitizer report, a failed check or a hang (a unit running past
# the timeout) stops the run with the failing input saved, and this script fails.
# Usage: fuzz/run_fuzzers.sh BUILD-DIR SECONDS-PER-TARGET [JOBS]
set -eu
cd "$(dirname "$0")/.."
BUILD=$1
SECONDS_EACH=$2
JOBS=${3:-2}
CXX_FUZZ=${CXX_FUZZ:-clang++}

if ! command -v "$CXX_FUZZ" >/dev/null 2>&1; then
  echo "fuzz: $CXX_FUZZ is not installed (tools/ensure-deps.sh installs clang)" >&2
  exit 1
fi
cmake -S fuzz -B "$BUILD" -DCMAKE_CXX_COMPILER="$CXX_FUZZ" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
echo "fuzz: building the targets with $CXX_FUZZ in $BUILD"
if ! cmake --build "$BUILD" -j "$JOBS" >"$BUILD/build.log" 2>&1; then
  cat "$BUILD/build.log" >&2
  exit 1
fi

# target max_len: the help-file and export targets read whole files, the others short scripts.
status=0
# help_file_baseline: the help-file target again with the loops every processor runs (the
# viewer it drives takes the processor's best otherwise).
for entry in help_file:16384 help_file_baseline:16384 viewer_input:4096 input_decoder:4096 export_html:16384 \
  command_line:1024 convert:16384 import:16384 utf8_decoder:4096 text_search:4096; do
  name=${entry%%:*}
  max_len=${entry#*:}
  target=${name%_baseline}
  isa=
  [ "$name" = "$target" ] || isa=baseline
  work="$BUILD/corpus/$name"
  mkdir -p "$work" "$BUILD/findings"
  # Absolute: a target may change its working directory (the viewer's runs in a scratch one).
  findings=$(cd "$BUILD/findings" && pwd)
  echo "fuzz: $name for ${SECONDS_EACH}s"
  if ! env ${isa:+ZAVO_ISA=$isa} "$BUILD/bin/${target}_fuzzer" -max_total_time="$SECONDS_EACH" -max_len="$max_len" -timeout=30 \
      -rss_limit_mb=4096 -print_final_stats=1 -artifact_prefix="$findings/$name-" \
      "$work" "fuzz/corpus/$target" >"$BUILD/$name.log" 2>&1; then
    echo "fuzz: $name FAILED; the input is in $BUILD/findings/, the log in $BUILD/$name.log:" >&2
    grep -E "ERROR|fuzzer:|runtime error|SUMMARY" "$BUILD/$name.log" | head -20 >&2
    status=1
  else
    echo "fuzz: $name passed"
  fi
  grep -E "^stat::number_of_executed_units|^stat::peak_rss_mb" "$BUILD/$name.log" | tr '\n' ' '
  echo
done
exit $status

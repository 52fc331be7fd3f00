#!/bin/sh
# SPDX-License-Identifier: MIT
# Usage: test-summary.sh DIR — the one line that ends `make test`: the tests of all its stages
# together, "N passed, N failed", from the stages' logs in DIR (N-ctest*.log from ctest,
# N-style.log from the style check, N-fuzz.log from fuzz/run_fuzzers.sh). A stage that ended
# before it reported (a build that failed) counts as one failed test. Exits 1 when any failed.
set -u
dir=$1
passed=0
failed=0
for log in "$dir"/*.log; do
  [ -f "$log" ] || continue
  case $log in
    *-ctest*.log)
      line=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -1)
      if [ -z "$line" ]; then
        if grep -q '^No tests were found' "$log"; then continue; fi
        failed=$((failed + 1))
        continue
      fi
      f=$(echo "$line" | sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1/')
      t=$(echo "$line" | sed -E 's/.* failed out of ([0-9]+).*/\1/')
      passed=$((passed + t - f))
      failed=$((failed + f))
      ;;
    *-style.log)
      if grep -q '^style: clang-format and clang-tidy clean' "$log"; then
        passed=$((passed + 1))
      else
        failed=$((failed + 1))
      fi
      ;;
    *-fuzz.log)
      p=$(grep -c '^fuzz: .* passed$' "$log")
      f=$(grep -c '^fuzz: .* FAILED' "$log")
      [ $((p + f)) -eq 0 ] && f=1
      passed=$((passed + p))
      failed=$((failed + f))
      ;;
  esac
done
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]

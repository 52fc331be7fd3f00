#!/bin/sh
# SPDX-License-Identifier: MIT
# The Unicode tables (ICU) and the pattern library (PCRE2) are opened when first needed, not at
# start-up: in a real terminal (tmux, 80x25) the first screen of the bundled code page 437 volume
# is shown with neither in the viewer's memory, while a UTF-8 file's first screen, whose wide
# characters need their widths, opens ICU and is drawn as before.
# Usage: libraries_on_demand_test.sh PATH/TO/zavo2 DOCS_DIR

E2E_NAME=libraries_on_demand
ZAVO2=$1
DOCS=$2
. "$(dirname "$0")/e2e_lib.sh"

# viewer_maps: the memory map of the viewer the pane's shell runs.
viewer_maps() {
  shell=$(T display -p -t e2e '#{pane_pid}')
  viewer=$(ps -o pid= --ppid "$shell" | tr -d ' ' | head -1)
  [ -n "$viewer" ] && cat "/proc/$viewer/maps"
}

mkdir "$WORK/cp" "$WORK/u8"
cp "$DOCS/ZAVO2.TXT" "$WORK/cp/"
printf '.TOPIC:\r\nContents\r\nWide: \346\274\242\345\255\227 end\r\nGr\303\274\303\237e\r\n' >"$WORK/u8/u8.txt"

e2e_start 80 25

# --- Code page 437: the first screen, and the library still unopened.
run_program "$WORK/cp" "TERM=tmux-256color '$ZAVO2'"
wait_screen "Help: Contents" || fail "code page 437: no first screen"
wait_screen "ZAVO2 AUTHOR'S REFERENCE" || fail "code page 437: the page is not shown"
viewer_maps >"$WORK/maps.cp"
grep -q "zavo2" "$WORK/maps.cp" || fail "code page 437: the viewer's memory map was not read"
if grep -q "libicuuc" "$WORK/maps.cp"; then
  fail "code page 437: the Unicode tables were loaded for a first screen that needs none"
fi
if grep -q "libpcre2" "$WORK/maps.cp"; then
  fail "code page 437: the pattern library was loaded before any pattern"
fi
keys M-F4
expect_exit 0

# --- UTF-8: the wide characters take their two cells each, so the tables were opened.
run_program "$WORK/u8" "TERM=tmux-256color '$ZAVO2' u8.txt"
wait_screen "u8.txt: Contents" || fail "UTF-8: no first screen"
wait_screen "Wide: 漢字 end" || fail "UTF-8: the wide characters are not drawn in two cells each"
wait_screen "Grüße" || fail "UTF-8: the accented letters are not shown"
viewer_maps >"$WORK/maps.u8"
grep -q "libicuuc" "$WORK/maps.u8" || fail "UTF-8: the page was drawn without the Unicode tables"
keys M-F4
expect_exit 0
expect_sane_terminal "after the UTF-8 file"

e2e_finish

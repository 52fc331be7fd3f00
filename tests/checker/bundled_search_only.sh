# SPDX-License-Identifier: MIT
# The topics of the bundled help files that are meant to be found only through the Search list,
# as zavocheck options; sourced by the checks that run zavocheck on the installed files.
# ZAVO1.TXT's key and mouse chart and ZAVO2.TXT's character chart are wider than the page on
# purpose (they show scrolling right): each file's page is taken as wide as its table.
ZAVO1_SEARCH_ONLY="--search-only=Release notes|--search-only=The tune|--search-only=Colophon|--width=136"
ZAVO2_SEARCH_ONLY="--search-only=Release notes|--search-only=Only in the search list|--search-only=Colophon|--width=103"

# check_bundled ZAVOCHECK DIR: both bundled files in DIR are clean with --werror.
check_bundled() {
  (
    IFS='|'
    # shellcheck disable=SC2086
    "$1" --werror $ZAVO1_SEARCH_ONLY "$2/ZAVO1.TXT" && "$1" --werror $ZAVO2_SEARCH_ONLY "$2/ZAVO2.TXT"
  )
}

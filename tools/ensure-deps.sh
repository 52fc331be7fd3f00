#!/bin/sh
# SPDX-License-Identifier: MIT
# Installs the Debian packages the build and the tests need, or says how to.
# Usage: tools/ensure-deps.sh [--viewer] [extra-package...]
#   --viewer  only what building the programs needs (make run), not the test toolchain
set -eu
mode="${1:-}"
# What the programs' build needs: the compiler, ncursesw, PCRE2, ICU, and for zavopack (which
# packs the bundled volumes in every build) cmark-gfm (Markdown) and zlib (compressed Info files).
build_pkgs="cmake g++ make libncurses-dev libpcre2-dev libicu-dev pkgconf libcmark-gfm-dev libcmark-gfm-extensions-dev zlib1g-dev"
if [ "${1:-}" = "--viewer" ]; then
    shift
    pkgs="$build_pkgs $*"
else
# lintian checks the package; git dates it (the last commit's time, for reproducible builds).
# chromium runs the exported web site in the browser test (tests/exporter), driven from nodejs by
# puppeteer-core with axe-core, which npm installs below, and w3m shows it as a text browser
# does; PCRE2 is the text search's regular
# expressions.
# cups, printer-driver-cups-pdf and poppler-utils: the print test's own print service, its PDF
# queue and pdftotext to read the PDF back (cups-filters turns the text into a PDF); the two
# monospaced fonts its table for UTF-8 text sets the glyphs in, and fontconfig's fc-list to see them.
# coreutils, grep, sed and findutils ship the Info manuals the Info importer's test converts
# (/usr/share/info; a minimal image may leave that directory out, and then the test skips).
# info is the Info reader the benchmark's opening rows measure the viewers against.
    # npm comes with some builds of nodejs (which then refuse Debian's npm package).
    command -v npm >/dev/null 2>&1 || npm_pkg=npm
    pkgs="$build_pkgs ${npm_pkg:-} coreutils grep sed strace findutils info libgtest-dev tmux man-db groff-base dpkg-dev file lintian git clang libclang-rt-dev clang-format clang-tidy chromium nodejs w3m cups cups-client cups-filters printer-driver-cups-pdf poppler-utils fonts-liberation fonts-dejavu-core fontconfig $*"
fi
# The browser test's npm packages, at the versions of its lock file; never a browser of their
# own (Chromium is Debian's). Again only when the lock file changed since the last install.
npm_deps() {
    [ "${1:-}" = "--viewer" ] && return 0
    dir="$(cd "$(dirname "$0")/.." && pwd)/tests/exporter/browser"
    command -v npm >/dev/null 2>&1 || return 0
    if ! cmp -s "$dir/package-lock.json" "$dir/node_modules/.package-lock.json.installed" 2>/dev/null; then
        echo "Installing the browser test's npm packages into $dir/node_modules"
        PUPPETEER_SKIP_DOWNLOAD=1 npm ci --prefix "$dir" --ignore-scripts --no-audit --no-fund --loglevel=error
        cp "$dir/package-lock.json" "$dir/node_modules/.package-lock.json.installed"
    fi
}
missing=""
for p in $pkgs; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -z "$missing" ]; then
    npm_deps "$mode"
    exit 0
fi
if [ "$(id -u)" = 0 ]; then
    echo "Installing:$missing"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q >/dev/null
    apt-get install -y -q --no-install-recommends $missing
    npm_deps "$mode"
else
    echo "Missing build packages. Run as root:" >&2
    echo "  apt-get install -y$missing" >&2
    exit 1
fi

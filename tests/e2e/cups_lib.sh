# SPDX-License-Identifier: MIT
# A private CUPS print service for the end-to-end tests: cupsd with its configuration, state,
# spool and logs under one directory, listening only on a socket there, with one cups-pdf queue
# as the default destination whose PDFs land in that directory too. lp finds it through
# CUPS_SERVER. cups-pdf reads its configuration from a fixed place, so the daemon runs in a
# mount namespace of its own where that file is ours; without one, a configuration file of the
# queue's own name is put beside the system's and removed afterwards.
#
# The service's data directory is ours too (links to the system's, but for the character sets),
# for the font table by which texttopdf sets UTF-8 text (cups_font_table).
#
# The filters run as the lp user, so that directory is one lp can enter: a new one in $TMPDIR
# when every directory above it lets others in, else in /tmp; never under the build tree, which
# may sit in a directory of mode 0700 (a clone in a mktemp -d directory).
#
# cups_start: makes that directory and starts the service there (0), or prints why it cannot
# and returns 1. cups_stop: ends it and removes the directory. cups_wait_pdf: waits for the
# job's PDF (60 s) and prints its path.

CUPS_DIR=""
CUPS_PID=""
CUPS_QUEUE_CONF=""

# others_can_enter DIR: true when DIR and every directory above it have the search bit for
# others.
others_can_enter() {
  dir=$1
  while :; do
    mode=$(stat -L -c %A "$dir" 2>/dev/null) || return 1
    case "$mode" in
      d????????[xt]) ;;
      *) return 1 ;;
    esac
    [ "$dir" = / ] && return 0
    dir=$(dirname "$dir")
  done
}

cups_start() {
  base=${TMPDIR:-/tmp}
  case "$base" in
    /*) base=$(cd "$base" 2>/dev/null && pwd -P) || base=/tmp ;;
    *) base=/tmp ;;
  esac
  others_can_enter "$base" || base=/tmp
  others_can_enter "$base" || { echo "cannot start cupsd: no directory the lp user can enter for its files"; return 1; }
  CUPS_DIR=$(mktemp -d "$base/zavo-cups.XXXXXX") || { echo "cannot start cupsd: cannot make its directory"; return 1; }
  for tool in cupsd lpadmin lp pdftotext; do
    command -v "$tool" >/dev/null 2>&1 || [ -x "/usr/sbin/$tool" ] ||
      { echo "cannot start cupsd: $tool is not installed"; return 1; }
  done
  [ -x /usr/lib/cups/backend/cups-pdf ] || { echo "cannot start cupsd: no cups-pdf backend"; return 1; }
  ppd=$(ls /usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd /usr/share/ppd/cups-pdf/*.ppd 2>/dev/null | head -1)
  [ -n "$ppd" ] || { echo "cannot start cupsd: no cups-pdf PPD"; return 1; }
  # The backend runs only as root (its mode is 0700), so the daemon must too.
  [ "$(id -u)" = 0 ] || { echo "cannot start cupsd: the cups-pdf backend needs root"; return 1; }
  queue="zavo$$"
  mkdir -p "$CUPS_DIR/etc/ppd" "$CUPS_DIR/state" "$CUPS_DIR/spool/tmp" "$CUPS_DIR/cache" "$CUPS_DIR/log" \
    "$CUPS_DIR/pdf" "$CUPS_DIR/pdf-spool"
  chmod 0755 "$CUPS_DIR" "$CUPS_DIR/etc" "$CUPS_DIR/state" "$CUPS_DIR/cache"
  chmod 0710 "$CUPS_DIR/spool"
  chmod 1777 "$CUPS_DIR/spool/tmp" "$CUPS_DIR/pdf" "$CUPS_DIR/pdf-spool"
  cat >"$CUPS_DIR/etc/cups-files.conf" <<CONF
ServerRoot $CUPS_DIR/etc
StateDir $CUPS_DIR/state
RequestRoot $CUPS_DIR/spool
CacheDir $CUPS_DIR/cache
TempDir $CUPS_DIR/spool/tmp
DataDir $CUPS_DIR/share
ErrorLog $CUPS_DIR/log/error_log
AccessLog $CUPS_DIR/log/access_log
PageLog $CUPS_DIR/log/page_log
FileDevice No
Sandboxing Relaxed
CONF
  cups_data_dir "$CUPS_DIR/share"
  cat >"$CUPS_DIR/etc/cupsd.conf" <<CONF
Listen $CUPS_DIR/cups.sock
Browsing No
DefaultAuthType None
WebInterface No
LogLevel warn
MaxLogSize 0
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
    Allow all
  </Limit>
</Policy>
CONF
  cat >"$CUPS_DIR/cups-pdf.conf" <<CONF
Out $CUPS_DIR/pdf
AnonDirName $CUPS_DIR/pdf
Spool $CUPS_DIR/pdf-spool
Label 0
Log $CUPS_DIR/log
LogType 3
CONF
  export CUPS_SERVER="$CUPS_DIR/cups.sock"
  unset PRINTER LPDEST
  if unshare -m true 2>/dev/null; then
    unshare -m sh -c "mount --bind '$CUPS_DIR/cups-pdf.conf' /etc/cups/cups-pdf.conf &&
      exec /usr/sbin/cupsd -f -c '$CUPS_DIR/etc/cupsd.conf' -s '$CUPS_DIR/etc/cups-files.conf'" \
      >"$CUPS_DIR/log/cupsd.out" 2>&1 &
  else
    CUPS_QUEUE_CONF="/etc/cups/cups-pdf-$queue.conf"
    cp "$CUPS_DIR/cups-pdf.conf" "$CUPS_QUEUE_CONF" || { echo "cannot start cupsd: cannot configure cups-pdf"; return 1; }
    /usr/sbin/cupsd -f -c "$CUPS_DIR/etc/cupsd.conf" -s "$CUPS_DIR/etc/cups-files.conf" \
      >"$CUPS_DIR/log/cupsd.out" 2>&1 &
  fi
  CUPS_PID=$!
  i=0
  while ! lpstat -r 2>/dev/null | grep -q "scheduler is running"; do
    i=$((i + 1))
    if [ $i -gt 100 ] || ! kill -0 "$CUPS_PID" 2>/dev/null; then
      echo "cannot start cupsd: $(cat "$CUPS_DIR/log/cupsd.out" "$CUPS_DIR/log/error_log" 2>/dev/null | tail -5)"
      cups_stop
      return 1
    fi
    sleep 0.1
  done
  uri="cups-pdf:/"
  [ -n "$CUPS_QUEUE_CONF" ] && uri="cups-pdf:/$queue"
  # The PostScript that cups-pdf takes is made by pdftocairo: with Ghostscript or poppler's
  # pdftops the text of the PDF that comes out cannot be read back (its font has no map to
  # Unicode).
  lpadmin -p "$queue" -E -v "$uri" -P "$ppd" -o pdftops-renderer-default=pdftocairo >"$CUPS_DIR/log/lpadmin.out" 2>&1 &&
    lpadmin -d "$queue" >>"$CUPS_DIR/log/lpadmin.out" 2>&1 ||
    { echo "cannot start cupsd: lpadmin: $(cat "$CUPS_DIR/log/lpadmin.out")"; cups_stop; return 1; }
  return 0
}

# cups_data_dir DIR: the system's CUPS data directory as links, with a character set directory
# whose UTF-8 table is cups_font_table's.
cups_data_dir() {
  mkdir -p "$1/charsets"
  for entry in /usr/share/cups/*; do
    [ "${entry##*/}" = charsets ] || ln -s "$entry" "$1/${entry##*/}"
  done
  for entry in /usr/share/cups/charsets/*; do
    [ "${entry##*/}" = pdf.utf-8 ] || ln -s "$entry" "$1/charsets/${entry##*/}"
  done
  cups_font_table >"$1/charsets/pdf.utf-8"
}

# The fonts texttopdf sets UTF-8 text in, by ranges of code points: the characters of the Windows
# Latin set (WinAnsi) in one monospaced font, all others in another. With one font for all, the
# PostScript made from the PDF holds two subsets of that font under the same name, one for the
# WinAnsi glyphs and one for the rest, and Ghostscript (in cups-pdf) writes the first again as a
# Type 3 font without a map to Unicode: the page looks right, but pdftotext cannot read that
# part of its text back.
cups_font_table() {
  latin="LiberationMono LiberationMono:bold LiberationMono:italic LiberationMono:bold:italic"
  other="DejaVuSansMono DejaVuSansMono:bold DejaVuSansMono:oblique DejaVuSansMono:bold:oblique"
  echo "charset utf8"
  echo
  # Each range that starts here, and whether it is WinAnsi's; the last one ends at FFFF.
  set -- 0000 latin 0100 other 0152 latin 0154 other 0160 latin 0162 other 0178 latin 0179 other \
    017D latin 017F other 0192 latin 0193 other 02C6 latin 02C7 other 02DC latin 02DD other \
    2013 latin 2015 other 2018 latin 201B other 201C latin 201F other 2020 latin 2023 other \
    2026 latin 2027 other 2030 latin 2031 other 2039 latin 203B other 20AC latin 20AD other \
    2122 latin 2123 other
  while [ $# -gt 0 ]; do
    start=$1
    fonts=$latin
    [ "$2" = other ] && fonts=$other
    shift 2
    if [ $# -gt 0 ]; then
      end=$(printf '%04X' $((0x$1 - 1)))
    else
      end=FFFF
    fi
    echo "$start $end ltor single $fonts"
  done
}

cups_stop() {
  if [ -n "$CUPS_PID" ]; then
    kill "$CUPS_PID" 2>/dev/null
    wait "$CUPS_PID" 2>/dev/null
    CUPS_PID=""
  fi
  [ -n "$CUPS_QUEUE_CONF" ] && rm -f "$CUPS_QUEUE_CONF"
  CUPS_QUEUE_CONF=""
  [ -n "$CUPS_DIR" ] && rm -rf "$CUPS_DIR"
  CUPS_DIR=""
}

cups_wait_pdf() {
  i=0
  while [ $i -lt 600 ]; do
    pdf=$(find "$CUPS_DIR/pdf" -name '*.pdf' -size +0 2>/dev/null | head -1)
    # Done when no job is left in the queue: the file is then whole.
    if [ -n "$pdf" ] && [ -z "$(lpstat -o 2>/dev/null)" ]; then
      echo "$pdf"
      return 0
    fi
    sleep 0.1
    i=$((i + 1))
  done
  return 1
}

#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Turns a help file written as UTF-8 text into the bytes the viewers read: code page 437
glyphs, CR LF line ends.

    tools/cp437pack.py docs/src/zavo1.txt docs/ZAVO1.TXT
    tools/cp437pack.py --check docs/src/zavo1.txt docs/ZAVO1.TXT   # exit 1 if out of date

The source is edited as ordinary UTF-8 with LF (or CR LF) line ends. TAB stays byte 9 and the
link markers are typed as their glyphs, ◄ (byte 17) and ►  (byte 16). Any character that code
page 437 cannot show, and the glyphs of the bytes that would end a line or the file (CR, LF,
Ctrl+Z) or be read as a TAB, are refused with their line and column, so a stray em dash or curly
quote never turns silently into a '?'.
"""

import sys

# Glyphs of bytes 1..31 and 127: Python's cp437 codec maps these bytes to control characters.
LOW_GLYPHS = "☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼"
# Bytes that may not appear as glyphs: they are TAB, LF, CR and the end-of-file byte.
REFUSED = {9: "TAB", 10: "LF", 13: "CR", 26: "end-of-file (Ctrl+Z)"}


def build_table():
    table = {"\t": 9}
    for byte, glyph in enumerate(LOW_GLYPHS, start=1):
        if byte not in REFUSED:
            table[glyph] = byte
    table["⌂"] = 127
    for byte in range(32, 256):
        if byte == 127:
            continue
        table.setdefault(bytes([byte]).decode("cp437"), byte)
    return table


TABLE = build_table()
REFUSED_GLYPHS = {LOW_GLYPHS[b - 1]: name for b, name in REFUSED.items()}


def pack(text, source_name):
    """Returns the CP437 bytes for `text`, or raises ValueError listing every bad character."""
    problems = []
    out = bytearray()
    lines = text.split("\n")
    if lines and lines[-1] == "":
        lines.pop()  # the newline that ends the last line is not an extra empty line
    for number, line in enumerate(lines, start=1):
        if line.endswith("\r"):
            line = line[:-1]
        for column, ch in enumerate(line, start=1):
            byte = TABLE.get(ch)
            if byte is None:
                why = REFUSED_GLYPHS.get(ch)
                reason = f"is the glyph of the {why} byte" if why else "has no code page 437 byte"
                problems.append(f"{source_name}:{number}:{column}: {ch!r} (U+{ord(ch):04X}) {reason}")
                continue
            out.append(byte)
        out += b"\r\n"
    if problems:
        raise ValueError("\n".join(problems))
    return bytes(out)


def main(argv):
    check = False
    args = argv[1:]
    if args and args[0] == "--check":
        check = True
        args = args[1:]
    if len(args) != 2:
        print("usage: cp437pack.py [--check] SOURCE.utf8 TARGET.TXT", file=sys.stderr)
        return 2
    source, target = args
    with open(source, encoding="utf-8") as f:
        text = f.read()
    try:
        data = pack(text, source)
    except ValueError as e:
        print(e, file=sys.stderr)
        return 1
    if check:
        try:
            with open(target, "rb") as f:
                current = f.read()
        except OSError:
            current = None
        if current != data:
            print(f"{target} is out of date: run tools/cp437pack.py {source} {target}", file=sys.stderr)
            return 1
        return 0
    with open(target, "wb") as f:
        f.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

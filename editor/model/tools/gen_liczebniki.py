#!/usr/bin/env python3
"""Builds the Russian number-words resource from its text source.

Usage: gen_liczebniki.py SOURCE OUTPUT
"""
import struct
import sys


def main(src, out):
    data = bytearray()
    with open(src, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line.strip() or line.startswith("#"):
                continue
            ident, _, word = line.partition(" ")
            n = int(ident)
            if not 1 <= n <= 255:
                raise SystemExit(f"{src}: identifier out of range: {n}")
            units = word.encode("utf-16-le")
            data += struct.pack("<Bi", n, len(units) // 2) + units
    data += b"\0"
    with open(out, "wb") as f:
        f.write(data)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])

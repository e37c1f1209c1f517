#!/usr/bin/env python3
# bmp_to_png.py IN.bmp OUT.png: an 8-bit BMP with its palette (as
# nadir-replay's --screenshot writes them) as a palette PNG, for the pictures
# of the documents. Only the standard library is used.
import struct
import sys
import zlib


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def main():
    if len(sys.argv) != 3:
        sys.stderr.write("usage: bmp_to_png.py IN.bmp OUT.png\n")
        return 2
    data = open(sys.argv[1], "rb").read()
    if data[:2] != b"BM" or len(data) < 54:
        sys.stderr.write("bmp_to_png.py: %s: not a BMP\n" % sys.argv[1])
        return 1
    offset = struct.unpack_from("<I", data, 10)[0]
    header = struct.unpack_from("<I", data, 14)[0]
    width, height = struct.unpack_from("<ii", data, 18)
    bits = struct.unpack_from("<H", data, 28)[0]
    colours = struct.unpack_from("<I", data, 46)[0] or 256
    if bits != 8:
        sys.stderr.write("bmp_to_png.py: %s: not an 8-bit BMP\n" % sys.argv[1])
        return 1
    table = data[14 + header:14 + header + 4 * colours]
    palette = b"".join(bytes((table[i + 2], table[i + 1], table[i])) for i in range(0, len(table), 4))
    stride = (width + 3) & ~3
    rows = []
    for y in range(abs(height)):
        source = y if height < 0 else abs(height) - 1 - y
        start = offset + source * stride
        rows.append(b"\0" + data[start:start + width])
    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, abs(height), 8, 3, 0, 0, 0))
    png += chunk(b"PLTE", palette)
    png += chunk(b"IDAT", zlib.compress(b"".join(rows), 9))
    png += chunk(b"IEND", b"")
    open(sys.argv[2], "wb").write(png)
    return 0


if __name__ == "__main__":
    sys.exit(main())

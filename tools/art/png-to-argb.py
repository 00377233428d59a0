#!/usr/bin/env python3
"""Turns a PNG written by rsvg-convert (8-bit RGBA or RGB, not interlaced) into the web page's
picture file: the straight (not premultiplied) ARGB words of its pixels, 32-bit little-endian,
rows from the top, nothing else (the size is in the file's name, NAME@WxH.argb). The page's data
file is compressed by the server, so the words cost little to download and nothing to decode.

    png-to-argb.py IN.png OUT.argb
"""
import struct
import sys
import zlib


def read_png(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(path + " is not a PNG file")
    at, idat, header = 8, b"", None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
        at += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        raise ValueError(path + ": only 8-bit RGB or RGBA PNG files without interlacing are read")
    channels = 4 if colour == 6 else 3
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous, at = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = previous[i]
            c = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + b) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + ((a + b) >> 1)) & 0xFF
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 0xFF
        rows.append(line)
        previous = line
    return width, height, channels, rows


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: png-to-argb.py IN.png OUT.argb")
    width, height, channels, rows = read_png(sys.argv[1])
    out = bytearray()
    for line in rows:
        for x in range(width):
            r, g, b = line[x * channels], line[x * channels + 1], line[x * channels + 2]
            a = line[x * channels + 3] if channels == 4 else 255
            out += bytes((b, g, r, a))  # the word (a << 24 | r << 16 | g << 8 | b), little-endian
    open(sys.argv[2], "wb").write(out)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Draws assets/fundo.gif, the background picture of the windows: a soft blue gradient
with faint diagonal lines. Run once; the picture is kept in the repository."""
import math
import struct
import sys

W, H = 640, 480
COLORS = 64


def palette():
    pal = []
    top = (236, 242, 250)
    bottom = (188, 206, 232)
    for i in range(COLORS):
        t = i / (COLORS - 1)
        pal.append(tuple(round(top[c] + (bottom[c] - top[c]) * t) for c in range(3)))
    return pal


def pixels():
    out = bytearray()
    for y in range(H):
        for x in range(W):
            t = (y / H) * 0.8 + (x / W) * 0.2
            if (x + y) % 24 == 0:
                t -= 0.06
            t += 0.02 * math.sin(x / 53.0)
            out.append(max(0, min(COLORS - 1, int(t * (COLORS - 1)))))
    return out


def lzw(data, min_size):
    clear, end = 1 << min_size, (1 << min_size) + 1
    size = min_size + 1
    table = {bytes([i]): i for i in range(clear)}
    nxt = end + 1
    bits, nbits, out = 0, 0, bytearray()

    def emit(code):
        nonlocal bits, nbits
        bits |= code << nbits
        nbits += size
        while nbits >= 8:
            out.append(bits & 0xFF)
            bits >>= 8
            nbits -= 8

    emit(clear)
    cur = b""
    for b in data:
        cand = cur + bytes([b])
        if cand in table:
            cur = cand
            continue
        emit(table[cur])
        if nxt < 4096:
            table[cand] = nxt
            nxt += 1
            if nxt > (1 << size) and size < 12:
                size += 1
        else:
            emit(clear)
            table = {bytes([i]): i for i in range(clear)}
            nxt = end + 1
            size = min_size + 1
        cur = bytes([b])
    emit(table[cur])
    emit(end)
    if nbits:
        out.append(bits & 0xFF)
    return out


def main(path):
    pal = palette()
    depth = 6  # 2**6 = 64 colours
    out = bytearray(b"GIF89a")
    out += struct.pack("<HHBBB", W, H, 0x80 | ((depth - 1) << 4) | (depth - 1), 0, 0)
    for c in pal:
        out += bytes(c)
    out += b"," + struct.pack("<HHHHB", 0, 0, W, H, 0)
    out.append(depth)
    data = lzw(pixels(), depth)
    for i in range(0, len(data), 255):
        chunk = data[i:i + 255]
        out.append(len(chunk))
        out += chunk
    out += b"\x00;"
    with open(path, "wb") as f:
        f.write(out)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "assets/fundo.gif")

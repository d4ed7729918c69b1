#!/usr/bin/env python3
"""Cuts the colour emoji face down to the emoji the game's texts hold, as "Tovarin Emoji".

Usage: prepare_emoji_face.py <NotoColorEmoji.ttf> <output .ttf> <text file>...

Its glyphs are 136 px PNG images, which text layout decodes again for every metrics query. Here
each is stored as the premultiplied BGRA pixels FreeType would decode it to, so loading a glyph
is a copy: the same pixels, nothing to inflate or convert.
"""
import os
import struct
import sys
import zlib

from fontTools import subset
from fontTools.ttLib import TTFont
from fontTools.ttLib.tables import E_B_D_T_

from shown_texts import texts_of

FAMILY = "Tovarin Emoji"
PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"
CHANNELS = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}  # by PNG colour type


def chunks(png):
    at = len(PNG_SIGNATURE)
    while at < len(png):
        length, kind = struct.unpack(">I4s", png[at:at + 8])
        yield kind, png[at + 8:at + 8 + length]
        at += 12 + length


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def unfiltered(raw, stride, height, bpp):
    """The scanlines of a decompressed IDAT stream with their filters undone."""
    rows, previous, at = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            left = line[i - bpp] if i >= bpp else 0
            up = previous[i]
            corner = previous[i - bpp] if i >= bpp else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                predictor = left if pa <= pb and pa <= pc else up if pb <= pc else corner
                line[i] = (line[i] + predictor) & 0xFF
            elif kind != 0:
                raise ValueError(f"unknown PNG filter {kind}")
        rows.append(bytes(line))
        previous = line
    return rows


def multiply_alpha(alpha, colour):
    """FreeType's own rounding when it premultiplies a PNG glyph."""
    temp = alpha * colour + 0x80
    return (temp + (temp >> 8)) >> 8


def bgra(png):
    """The premultiplied BGRA rows FreeType makes of a PNG glyph, and the image's size."""
    parts = list(chunks(png))
    found = dict(parts)
    width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", found[b"IHDR"])
    if interlace != 0 or colour not in CHANNELS or depth not in (1, 2, 4, 8):
        raise ValueError(f"unexpected PNG: depth {depth}, colour type {colour}")
    bits = CHANNELS[colour] * depth
    raw = zlib.decompress(b"".join(data for kind, data in parts if kind == b"IDAT"))
    rows = unfiltered(raw, (width * bits + 7) // 8, height, max(1, bits // 8))
    palette = found.get(b"PLTE", b"")
    alphas = found.get(b"tRNS", b"")
    out = bytearray()
    for row in rows:
        if colour == 3:
            per_byte = 8 // depth
            indices = [(row[x // per_byte] >> (8 - depth * (x % per_byte + 1))) & ((1 << depth) - 1)
                       for x in range(width)]
            pixels = [(palette[3 * i], palette[3 * i + 1], palette[3 * i + 2],
                       alphas[i] if i < len(alphas) else 0xFF) for i in indices]
        elif colour == 6 and depth == 8:
            pixels = [tuple(row[4 * x:4 * x + 4]) for x in range(width)]
        elif colour == 2 and depth == 8:
            pixels = [tuple(row[3 * x:3 * x + 3]) + (0xFF,) for x in range(width)]
        else:
            raise ValueError(f"unexpected PNG colour type {colour}")
        for red, green, blue, alpha in pixels:
            if alpha == 0:
                out += b"\0\0\0\0"
            elif alpha == 0xFF:
                out += bytes((blue, green, red, alpha))
            else:
                out += bytes((multiply_alpha(alpha, blue), multiply_alpha(alpha, green),
                              multiply_alpha(alpha, red), alpha))
    return bytes(out), width, height


def main():
    source, target, *text_files = sys.argv[1:]
    font = TTFont(source)
    cmap = font.getBestCmap()
    wanted = set()
    for path in text_files:
        for text in texts_of(path):
            wanted.update(ord(c) for c in text if ord(c) > 0xFF and ord(c) in cmap)
    wanted.update(c for c in (0x200D, 0xFE0F) if c in cmap)

    options = subset.Options()
    options.name_IDs = ["*"]
    options.notdef_outline = True
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=wanted)
    subsetter.subset(font)

    # Each PNG glyph becomes a byte-aligned bitmap of the strike's 32-bit depth, with the same
    # small metrics.
    cbdt, cblc = font["CBDT"], font["CBLC"]
    for strike, index in zip(cbdt.strikeData, cblc.strikes):
        if index.bitmapSizeTable.bitDepth != 32:
            raise ValueError("the emoji strike is not 32-bit")
        for name, glyph in list(strike.items()):
            glyph.ensureDecompiled()
            if glyph.getFormat() != 17:
                raise ValueError(f"{name}: bitmap format {glyph.getFormat()}, expected PNG (17)")
            pixels, width, height = bgra(glyph.imageData)
            if (width, height) != (glyph.metrics.width, glyph.metrics.height):
                raise ValueError(f"{name}: image and metrics disagree")
            plain = E_B_D_T_.ebdt_bitmap_format_1(b"", font)
            plain.metrics = glyph.metrics
            plain.imageData = pixels
            strike[name] = plain
        for table in index.indexSubTables:
            table.imageFormat = 1

    names = font["name"]
    for record in list(names.names):
        if record.nameID in (1, 16):
            names.setName(FAMILY, record.nameID, record.platformID, record.platEncID, record.langID)
        elif record.nameID == 4:
            names.setName(FAMILY, 4, record.platformID, record.platEncID, record.langID)
        elif record.nameID in (3, 6):
            names.setName(FAMILY.replace(" ", ""), record.nameID, record.platformID,
                          record.platEncID, record.langID)
    os.makedirs(os.path.dirname(os.path.abspath(target)), exist_ok=True)
    font.save(target)


if __name__ == "__main__":
    main()

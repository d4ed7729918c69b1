#!/usr/bin/env python3
"""Turns one weight of the npm face into a TrueType file holding only what the game can show.

Usage: prepare_face.py <input .woff> <output .ttf> <text file>...

The character set is every character in the given files (sources and translation catalogues,
escapes and XML entities decoded), printable ASCII, the ellipsis that an elided text ends in, and
the other case of each letter, so a text turned to capitals still finds its glyphs. The
non-breaking hyphen (U+2011) and the plain hyphen (U+2010) are drawn with the hyphen-minus glyph:
the face has none of its own, and without one they would come from some other face.
"""
import os
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

from shown_texts import texts_of

HYPHEN = 0x2D
HYPHEN_ALIASES = (0x2010, 0x2011)
# Qt ends an elided line with it, and measures it for every text that may elide.
ELLIPSIS = 0x2026


def wanted_characters(paths):
    chars = {chr(c) for c in range(0x20, 0x7F)} | {chr(ELLIPSIS)}
    for path in paths:
        for text in texts_of(path):
            chars.update(text)
    for c in list(chars):
        chars.update(c.upper())
        chars.update(c.lower())
    chars.update(chr(c) for c in HYPHEN_ALIASES)
    return {ord(c) for c in chars if c.isprintable()}


def main():
    source, target, *text_files = sys.argv[1:]
    font = TTFont(source)
    options = subset.Options()
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.notdef_outline = True
    options.flavor = None
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=wanted_characters(text_files))
    subsetter.subset(font)

    for table in font["cmap"].tables:
        if table.isUnicode() and HYPHEN in table.cmap:
            for alias in HYPHEN_ALIASES:
                table.cmap[alias] = table.cmap[HYPHEN]
    font.flavor = None
    os.makedirs(os.path.dirname(os.path.abspath(target)), exist_ok=True)
    font.save(target)


if __name__ == "__main__":
    main()

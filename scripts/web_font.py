#!/usr/bin/env python3
"""Writes the web build's font: DejaVu Sans cut to the characters the game can draw, as WOFF2.

The characters are every text of the text table (assets/text/*.json), every character outside
ASCII in a string of the game's own sources (the tables of texts that live in code, such as the
review prompt's question, and the creator's ellipsis), the printable ASCII (digits, the level
numbers, the tools' texts) and any extra texts given (the credited names of the build). Every
layout feature is kept, so Arabic still joins and marks still sit where they belong.

Usage: web_font.py FONT.ttf TEXT_DIR SOURCE_DIR OUT.woff2 [EXTRA_TEXT ...]
Needs fontTools with brotli (Debian's python3-fonttools and python3-brotli).
"""
import json
import os
import re
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

# A C++ string literal, after comments are gone; raw strings are not used for texts.
LITERAL = re.compile(r'"((?:\\.|[^"\\\n])*)"')
UNICODE_ESCAPE = re.compile(r'\\u([0-9a-fA-F]{4})|\\U([0-9a-fA-F]{8})')


def table_texts(folder):
    for name in sorted(os.listdir(folder)):
        if name.endswith(".json"):
            with open(os.path.join(folder, name), encoding="utf-8") as f:
                for value in json.load(f).values():
                    yield value


def source_texts(folder):
    for top, dirs, names in os.walk(folder):
        dirs.sort()
        for name in sorted(names):
            if not name.endswith((".cpp", ".h")):
                continue
            with open(os.path.join(top, name), encoding="utf-8") as f:
                code = f.read()
            # Comments go first, keeping strings whole: a "//" inside a string is not a comment.
            code = re.sub(r'"(?:\\.|[^"\\\n])*"|//[^\n]*|/\*.*?\*/',
                          lambda m: m.group(0) if m.group(0).startswith('"') else " ", code, flags=re.S)
            for m in LITERAL.finditer(code):
                text = UNICODE_ESCAPE.sub(lambda e: chr(int(e.group(1) or e.group(2), 16)), m.group(1))
                yield "".join(c for c in text if ord(c) > 0x7E)


def characters(text_dir, source_dir, extra):
    chars = {chr(c) for c in range(0x20, 0x7F)}
    for text in list(table_texts(text_dir)) + list(source_texts(source_dir)) + list(extra):
        chars.update(c for c in text if c not in "\n\r\t")
    return "".join(sorted(chars))


def main():
    if len(sys.argv) < 5:
        print(__doc__.strip().splitlines()[-2], file=sys.stderr)
        return 2
    font_path, text_dir, source_dir, out_path = sys.argv[1:5]
    text = characters(text_dir, source_dir, sys.argv[5:])
    font = TTFont(font_path, recalcTimestamp=False)  # the same input gives the same bytes
    cmap = font.getBestCmap()
    missing = sorted({c for c in text if ord(c) not in cmap and c not in "\u00a0\u202f"})
    if missing:
        # The desktop draws these through fontconfig's fallback; the page has no other font.
        print("web_font: DejaVu Sans has no glyph for " + " ".join("U+%04X" % ord(c) for c in missing),
              file=sys.stderr)
    options = subset.Options()
    options.layout_features = ["*"]  # Arabic joining, ligatures, kerning and marks
    options.flavor = "woff2"
    options.drop_tables += ["FFTM"]  # FontForge's timestamps
    # The hinting stays: where a browser hints (Chromium on Linux and Windows) the page's text
    # then draws exactly as with the whole font. The licence ships beside (fonts/DejaVu-LICENSE).
    options.notdef_outline = True
    subsetter = subset.Subsetter(options)
    subsetter.populate(text=text)
    subsetter.subset(font)
    os.makedirs(os.path.dirname(os.path.abspath(out_path)), exist_ok=True)
    font.flavor = "woff2"
    font.save(out_path)
    print(f"web_font: {len(text)} characters, {len(font.getGlyphOrder())} glyphs, "
          f"{os.path.getsize(out_path)} bytes")
    return 0


if __name__ == "__main__":
    sys.exit(main())

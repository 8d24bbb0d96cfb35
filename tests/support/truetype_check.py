#!/usr/bin/python3
"""A TrueType font as other programs see it: loaded whole by fontTools, and
each character of a table (lines of a code and its character in
hexadecimal) rendered by FreeType in mono mode at 16 pixels per em into an
8 x 16 cell whose baseline lies under scan line 12. A bitmap font (an
OpenType font of fonttosfnt's, without outlines) is drawn from its strike.

Prints the family name, the OS/2 table's code-page bits (ulCodePageRange1
and 2, in hexadecimal), then one line per line of the table: the code, the
advance in pixels and the cell's 16 rows as hexadecimal bytes; problems go
to standard error with exit status 1."""
import sys

import freetype
from fontTools.ttLib import TTFont

BASELINE_ROW = 12


def main(path, table_path):
    font = TTFont(path)
    for tag in font.keys():
        font[tag]  # every table decompiled, or fontTools raises
    problems = []
    outlines = "EBDT" not in font and "bdat" not in font
    if outlines and font["post"].isFixedPitch != 1:
        problems.append("post.isFixedPitch is not 1")
    if outlines and font["OS/2"].panose.bProportion != 9:
        problems.append("OS/2 PANOSE proportion is not monospaced")
    cmap = font.getBestCmap()
    print(font["name"].getDebugName(1))
    os2 = font["OS/2"] if "OS/2" in font else None
    print("%08X %08X" % (os2.ulCodePageRange1, os2.ulCodePageRange2) if os2 and os2.version >= 1 else "- -")

    face = freetype.Face(path)
    if outlines:
        face.set_pixel_sizes(0, 16)
    else:
        face.select_size(0)
    if outlines and (face.size.ascender, face.size.descender) != (BASELINE_ROW * 64, (BASELINE_ROW - 16) * 64):
        problems.append("ascender and descender at 16 px are %d and %d" % (face.size.ascender, face.size.descender))
    characters = [(int(line.split()[0]), int(line.split()[1], 16)) for line in open(table_path)]
    for code, character in characters:
        if character not in cmap:
            problems.append("U+%04X is not in the cmap" % character)
            continue
        face.load_char(character, freetype.FT_LOAD_RENDER | freetype.FT_LOAD_TARGET_MONO)
        slot = face.glyph
        bitmap = slot.bitmap
        cell = [0] * 16
        for row in range(bitmap.rows):
            for column in range(bitmap.width):
                byte = bitmap.buffer[row * bitmap.pitch + column // 8]
                if byte & (0x80 >> column % 8):
                    y = BASELINE_ROW - slot.bitmap_top + row
                    x = slot.bitmap_left + column
                    if not (0 <= x < 8 and 0 <= y < 16):
                        problems.append("code %d has a pixel outside its cell at %d, %d" % (code, x, y))
                        continue
                    cell[y] |= 0x80 >> x
        print("%d %d %s" % (code, slot.advance.x // 64, "".join("%02X" % r for r in cell)))
    for problem in problems:
        print(problem, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))

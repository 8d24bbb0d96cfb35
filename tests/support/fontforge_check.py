"""fontforge's validation of a font's glyphs, run by fontforge itself:
fontforge -lang=py -script fontforge_check.py FONT prints one line for each
glyph in which the validation finds something (self-intersecting, open or
wrongly wound contours, missing extrema, too many points, ...): the glyph's
name and the finding's bits in hexadecimal, then a line with their number."""
import sys

import fontforge

VALIDATED = 0x1  # set once a glyph has been looked at: no finding

font = fontforge.open(sys.argv[1])
findings = 0
for glyph in font.glyphs():
    state = glyph.validate(True) & ~VALIDATED
    if state:
        findings += 1
        print("%s %#x" % (glyph.glyphname, state))
print("%d glyphs with findings" % findings)

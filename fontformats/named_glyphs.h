// The glyphs of a file that names each by the characters it shows (a PSF's
// Unicode table, BDF, Unifont's hex and hexdraw), placed at the codes of a
// code page: each glyph at every code of its characters that an earlier
// glyph has not taken. A glyph none of whose characters the page has is left
// out and counted; a glyph wider than 8 pixels is passed over unless the page
// needs it, and then refused (Unifont's wide boxes of U+0000 and the soft
// hyphen, which show nothing, are passed over).
#pragma once

#include <string>
#include <vector>

#include "fontformats/code_pages.h"
#include "fontformats/font_set.h"

namespace fonts {

struct NamedGlyph {
    std::vector<char32_t> characters;
    GlyphLines lines{};
    // Why a glyph does not fit the 8 x 16 cell ("line 3: U+4E00 is 16 pixels
    // wide"), or empty for one that does.
    std::string unfit;
};

FontRead PlaceNamedGlyphs(const std::vector<NamedGlyph>& glyphs, const CodePage& page);

}  // namespace fonts

#include "fontformats/named_glyphs.h"

#include <cstdio>

namespace fonts {

namespace {

bool InPage(const NamedGlyph& glyph, const CodePage& page)
{
    for (char32_t character : glyph.characters)
        if (!page.CodesOf(character).empty())
            return true;
    return false;
}

std::string Hex(uint8_t code)
{
    char text[8];
    std::snprintf(text, sizeof text, "%02Xh", code);
    return text;
}

}  // namespace

FontRead PlaceNamedGlyphs(const std::vector<NamedGlyph>& glyphs, const CodePage& page)
{
    FontRead read;
    read.codePage = page.Number();
    auto place = [&](const NamedGlyph& glyph, uint8_t code) {
        if (!glyph.unfit.empty())
            throw FontError(glyph.unfit + ", and code page " + std::to_string(page.Number()) + " needs it at code " +
                            Hex(code) + "; only 8 x 16 glyphs can be converted");
        read.font.glyphs[code] = glyph.lines;
        read.font.present.set(code);
    };
    // Unifont draws the characters that show nothing (U+0000, the soft
    // hyphen) as their names in a wide box, which no code needs: the code
    // is left to the base font.
    auto free = [&](const NamedGlyph& glyph, uint8_t code) {
        return !read.font.present[code] && (glyph.unfit.empty() || !ShowsNothing(*page.CharacterOf(code)));
    };
    // A character at two codes (850's pilcrow at 14h and F4h): the first
    // glyph that lists it takes the first code, a second glyph the second,
    // and a code still free after all glyphs the first glyph's.
    std::vector<const NamedGlyph*> leftOut;
    for (const NamedGlyph& glyph : glyphs) {
        if (glyph.characters.empty())
            continue;
        if (!InPage(glyph, page)) {
            leftOut.push_back(&glyph);
            continue;
        }
        for (char32_t character : glyph.characters)
            for (const auto& [_, code] : page.CodesOf(character))
                if (free(glyph, code)) {
                    place(glyph, code);
                    break;
                }
    }
    for (const NamedGlyph& glyph : glyphs)
        for (char32_t character : glyph.characters)
            for (const auto& [_, code] : page.CodesOf(character))
                if (free(glyph, code))
                    place(glyph, code);
    // The code page that keeps the most of the glyphs left out; of two that
    // keep as many, the one that keeps more of the whole font.
    read.leftOut.glyphs = leftOut.size();
    size_t bestWhole = 0;
    for (int other : CodePageNumbers()) {
        if (other == page.Number() || leftOut.empty())
            continue;
        const CodePage& candidate = CodePageNumbered(other);
        size_t kept = 0, whole = 0;
        for (const NamedGlyph* glyph : leftOut)
            kept += InPage(*glyph, candidate);
        if (kept == 0 || kept < read.leftOut.kept)
            continue;
        for (const NamedGlyph& glyph : glyphs)
            whole += InPage(glyph, candidate);
        if (kept > read.leftOut.kept || whole > bestWhole) {
            read.leftOut.kept = kept;
            read.leftOut.keepsMost = other;
            bestWhole = whole;
        }
    }
    return read;
}

}  // namespace fonts

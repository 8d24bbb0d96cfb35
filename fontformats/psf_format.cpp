// The Linux console's PC Screen Fonts, versions 1 and 2. Both hold glyphs in
// file order and may end in a table of the Unicode characters each glyph
// shows; where there is one, the glyph of a code is the one that lists the
// code's character, so a font in any order reads back in the code page asked
// for. A written font's table lists each code's character in its code page.
#include <optional>

#include "fontformats/psf_format.h"

#include <algorithm>
#include <string>

#include "fontformats/named_glyphs.h"
#include "fontformats/utf8.h"

namespace fonts {

namespace {

constexpr uint8_t Psf1Magic[] = {0x36, 0x04};
constexpr uint8_t Psf1Mode512 = 0x01;    // 512 glyphs instead of 256
constexpr uint8_t Psf1ModeTable = 0x02;  // a Unicode table follows the glyphs
// ReadPsf1 reads a table when either this bit or Psf1ModeTable is set.
constexpr uint8_t Psf1ModeSequences = 0x04;
constexpr size_t Psf1HeaderBytes = 4;
constexpr uint16_t Psf1Separator = 0xFFFF;  // ends a glyph's entry
constexpr uint16_t Psf1Sequence = 0xFFFE;   // starts a combining sequence

constexpr uint8_t Psf2Magic[] = {0x72, 0xB5, 0x4A, 0x86};
constexpr uint32_t Psf2FlagTable = 0x01;
constexpr size_t Psf2HeaderBytes = 32;
// Neither FFh nor FEh occurs in UTF-8, so one byte is enough to tell these marks from the start of
// a character.
constexpr uint8_t Psf2Separator = 0xFF;
constexpr uint8_t Psf2Sequence = 0xFE;

// The caller must have checked that four bytes lie at at. Each byte is widened before the shift,
// so a top byte of 80h or more does not run into the sign bit of an int.
uint32_t Little32(std::span<const uint8_t> bytes, size_t at)
{
    return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
           uint32_t(bytes[at + 3]) << 24;
}

void PutLittle32(std::vector<uint8_t>& bytes, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(uint8_t(value >> (8 * i)));
}

// The single characters each glyph lists; combining sequences name no code.
using CharacterTable = std::vector<std::vector<char32_t>>;

// Walks the entries in glyph order, each a run of 16-bit values, low byte first, up to a
// separator. The bytes 41 00 FE FF 65 00 01 03 FF FF list only U+0041: the sequence of U+0065 and
// U+0301 is read past.
CharacterTable ReadPsf1Table(std::span<const uint8_t> table, size_t glyphs)
{
    CharacterTable characters(glyphs);
    size_t at = 0;
    for (size_t glyph = 0; glyph < glyphs; ++glyph) {
        // Once set, it holds until the separator, so single characters count only ahead of the
        // first sequence of an entry.
        bool inSequence = false;
        for (;;) {
            // Tested before every value, so a table that ends in half a value or lacks the last
            // separator is refused. Bytes after the last glyph's entry are not looked at.
            if (at + 2 > table.size())
                throw FontError("the Unicode table is cut short");
            uint16_t value = uint16_t(table[at] | table[at + 1] << 8);
            at += 2;
            if (value == Psf1Separator)
                break;
            if (value == Psf1Sequence)
                inSequence = true;
            else if (!inSequence)
                characters[glyph].push_back(value);
        }
    }
    return characters;
}

// The same walk as ReadPsf1Table, but with one-byte marks and characters in UTF-8. Both marks must
// be tested before decoding, as they are no UTF-8 themselves.
CharacterTable ReadPsf2Table(std::span<const uint8_t> table, size_t glyphs)
{
    CharacterTable characters(glyphs);
    size_t at = 0;
    for (size_t glyph = 0; glyph < glyphs; ++glyph) {
        bool inSequence = false;
        for (;;) {
            if (at >= table.size())
                throw FontError("the Unicode table is cut short");
            if (table[at] == Psf2Separator) {
                ++at;
                break;
            }
            if (table[at] == Psf2Sequence) {
                inSequence = true;
                ++at;
                continue;
            }
            // The loop relies on DecodeUtf8 to move at past the character. Characters inside a
            // sequence are decoded too, so damage there also refuses the font.
            std::optional<char32_t> character = DecodeUtf8(table, at);
            if (!character)
                throw FontError("the Unicode table holds bytes that are no UTF-8 character (as an overlong form or a surrogate)");
            if (!inSequence)
                characters[glyph].push_back(*character);
        }
    }
    return characters;
}

// Without a table a glyph's number is its code; with one, PlaceNamedGlyphs chooses the codes.
// glyphData must hold 16 bytes for each glyph, which both readers check before they call.
FontRead PlaceGlyphs(std::span<const uint8_t> glyphData, size_t glyphs, const std::optional<CharacterTable>& table,
                     const CodePage& page)
{
    auto lines = [&](size_t glyph) {
        GlyphLines glyphLines;
        std::copy_n(glyphData.begin() + glyph * CellHeight, CellHeight, glyphLines.begin());
        return glyphLines;
    };
    if (!table) {
        FontRead read;
        read.codePage = page.Number();
        // Of 512 glyphs only the first 256 are kept; a font of 100 leaves codes 100 to 255 not
        // present.
        for (size_t glyph = 0; glyph < glyphs && glyph < size_t(CodeCount); ++glyph) {
            read.font.glyphs[glyph] = lines(glyph);
            read.font.present.set(glyph);
        }
        return read;
    }
    // The unfit text stays empty for every glyph, since the readers have already refused any cell
    // other than 8 x 16.
    std::vector<NamedGlyph> named(glyphs);
    bool listsNull = false;
    for (size_t glyph = 0; glyph < glyphs; ++glyph) {
        named[glyph].characters = (*table)[glyph];
        named[glyph].lines = lines(glyph);
        listsNull = listsNull || std::count(named[glyph].characters.begin(), named[glyph].characters.end(), 0);
    }
    // Code 0 has no character of its own; a table that does not place it
    // leaves it where the code pages have it, first (default8x16 lists
    // U+2008 there).
    if (!listsNull && glyphs > 0)
        named[0].characters.push_back(0);
    return PlaceNamedGlyphs(named, page);
}

std::string Count(uint64_t value)
{
    return std::to_string(value);
}

FontRead ReadPsf1(std::span<const uint8_t> bytes, const CodePage& page)
{
    if (bytes.size() < Psf1HeaderBytes)
        throw FontError("the PSF header is cut short");
    uint8_t mode = bytes[2];
    uint8_t height = bytes[3];
    if (height != CellHeight)
        throw FontError("cell height " + Count(height) + "; only 8 x 16 cells can be converted");
    // The header has no glyph count, only this bit: the file needs at least 4 + 256 * 16 = 4100
    // bytes, or 8196 with 512 glyphs.
    size_t glyphs = (mode & Psf1Mode512) ? 512 : 256;
    size_t glyphBytes = glyphs * CellHeight;
    if (bytes.size() < Psf1HeaderBytes + glyphBytes)
        throw FontError("the glyphs are cut short: " + Count(bytes.size()) + " bytes, " +
                        Count(Psf1HeaderBytes + glyphBytes) + " needed");
    // Left without a value when the mode announces no table, which differs from a table whose
    // entries are all empty: only the former makes PlaceGlyphs use positions as codes.
    std::optional<CharacterTable> table;
    if (mode & (Psf1ModeTable | Psf1ModeSequences))
        table = ReadPsf1Table(bytes.subspan(Psf1HeaderBytes + glyphBytes), glyphs);
    return PlaceGlyphs(bytes.subspan(Psf1HeaderBytes, glyphBytes), glyphs, table, page);
}

FontRead ReadPsf2(std::span<const uint8_t> bytes, const CodePage& page)
{
    if (bytes.size() < Psf2HeaderBytes)
        throw FontError("the PSF header is cut short");
    uint32_t headerBytes = Little32(bytes, 8);
    uint32_t flags = Little32(bytes, 12);
    uint32_t glyphs = Little32(bytes, 16);
    uint32_t glyphSize = Little32(bytes, 20);
    uint32_t height = Little32(bytes, 24);
    uint32_t width = Little32(bytes, 28);
    if (width != CellWidth)
        throw FontError("cell width " + Count(width) + "; only 8 x 16 cells can be converted");
    if (height != CellHeight)
        throw FontError("cell height " + Count(height) + "; only 8 x 16 cells can be converted");
    if (glyphSize != CellHeight)
        throw FontError("glyphs of " + Count(glyphSize) + " bytes; an 8 x 16 glyph has 16");
    // A header longer than the 32 bytes read here is accepted; the glyphs are taken from
    // headerBytes on, so its extra fields are skipped.
    if (headerBytes < Psf2HeaderBytes || headerBytes > bytes.size())
        throw FontError("header size " + Count(headerBytes) + " does not fit the file");
    if (glyphs == 0)
        throw FontError("the font has no glyphs");
    // Summed in 64 bits: 10000000h glyphs of 16 bytes make 2^32, which would wrap to 0 in 32 bits
    // and pass the check. The check also bounds the glyph count by the file's size before anything
    // is allocated for it.
    uint64_t end = uint64_t(headerBytes) + uint64_t(glyphs) * CellHeight;
    if (end > bytes.size())
        throw FontError("the glyphs are cut short: " + Count(bytes.size()) + " bytes, " + Count(end) + " needed");
    std::optional<CharacterTable> table;
    if (flags & Psf2FlagTable)
        table = ReadPsf2Table(bytes.subspan(size_t(end)), glyphs);
    return PlaceGlyphs(bytes.subspan(headerBytes, size_t(glyphs) * CellHeight), glyphs, table, page);
}

// Writes every code's lines, whether or not the font marks it present, so that each glyph keeps
// its place in code order.
void PutGlyphs(std::vector<uint8_t>& bytes, const FontSet& font)
{
    for (const GlyphLines& glyph : font.glyphs)
        bytes.insert(bytes.end(), glyph.begin(), glyph.end());
}

}  // namespace

// The two magic numbers differ in their first byte, so the order of the tests does not matter.
// Only the magic is checked here; a header cut short after it is reported by the version's own
// reader.
FontRead ReadPsf(std::span<const uint8_t> bytes, const CodePage& page)
{
    if (bytes.size() >= 2 && bytes[0] == Psf1Magic[0] && bytes[1] == Psf1Magic[1])
        return ReadPsf1(bytes, page);
    if (bytes.size() >= 4 && std::equal(std::begin(Psf2Magic), std::end(Psf2Magic), bytes.begin()))
        return ReadPsf2(bytes, page);
    throw FontError("not a PSF font (no PSF1 or PSF2 magic number at the start)");
}

// 256 glyphs in code order, each listing its one character of the code page
// (none for a code that has none).
std::vector<uint8_t> WritePsf1(const FontSet& font, const CodePage& page)
{
    // Psf1Mode512 is left clear, which tells a reader that 256 glyphs follow.
    std::vector<uint8_t> bytes = {Psf1Magic[0], Psf1Magic[1], Psf1ModeTable, CellHeight};
    PutGlyphs(bytes, font);
    for (int code = 0; code < CodeCount; ++code) {
        if (std::optional<char32_t> character = page.CharacterOf(uint8_t(code))) {
            // Low byte first, as ReadPsf1Table reads it: U+2302 becomes 02 23. The entry has room
            // for 16 bits of the character.
            bytes.push_back(uint8_t(*character));
            bytes.push_back(uint8_t(*character >> 8));
        }
        // Written even for a code without a character: a reader counts entries by their
        // separators, and a missing one would shift the characters of all later glyphs.
        bytes.push_back(uint8_t(Psf1Separator));
        bytes.push_back(uint8_t(Psf1Separator >> 8));
    }
    return bytes;
}

std::vector<uint8_t> WritePsf2(const FontSet& font, const CodePage& page)
{
    std::vector<uint8_t> bytes(std::begin(Psf2Magic), std::end(Psf2Magic));
    // The order is that of the offsets ReadPsf2 uses, from 4 to 28: version, header size, flags,
    // glyph count, bytes per glyph, height, width. CellHeight stands twice because a row 8 pixels
    // wide takes one byte. With the magic, 4 + 7 * 4 gives the 32 bytes of Psf2HeaderBytes.
    for (uint32_t field : {0u, uint32_t(Psf2HeaderBytes), Psf2FlagTable, uint32_t(CodeCount), uint32_t(CellHeight),
                           uint32_t(CellHeight), uint32_t(CellWidth)})
        PutLittle32(bytes, field);
    PutGlyphs(bytes, font);
    for (int code = 0; code < CodeCount; ++code) {
        if (std::optional<char32_t> character = page.CharacterOf(uint8_t(code))) {
            std::string utf8 = EncodeUtf8(*character);
            bytes.insert(bytes.end(), utf8.begin(), utf8.end());
        }
        // Ends the entry even when it is empty, for the same reason as in WritePsf1.
        bytes.push_back(Psf2Separator);
    }
    return bytes;
}

}  // namespace fonts

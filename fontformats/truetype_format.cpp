// TrueType: an outline font that terminal emulators, editors and browsers
// take, made from the pixels. A font pixel is 64 units of a 1024-unit em, so
// at 16 pixels per em every edge of every glyph falls on a screen pixel's edge
// and a rasterizer fills exactly the font's pixels, without any hinting. The
// em is the cell's height; the baseline lies under scan line 12, as the VGA
// fonts draw their letters, and every glyph advances one cell, 8 pixels.
// Glyph 0 is .notdef, an empty box, glyph 1 + c the glyph of code c, mapped
// from its character in the code page (code_pages.h: a character that the
// page shows at two codes maps to its own code's glyph), and the OS/2 table
// names the code page where it has a bit for it.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fontformats/font_formats.h"
#include "fontformats/pixel_outline.h"
#include "fontformats/code_pages.h"
#include "fontformats/utf8.h"

namespace fonts {

namespace {

constexpr int UnitsPerPixel = 64;
constexpr int UnitsPerEm = CellHeight * UnitsPerPixel;
constexpr int BaselineRow = ScanLinesAboveBaseline;
constexpr int Ascender = BaselineRow * UnitsPerPixel;
constexpr int Descender = (BaselineRow - CellHeight) * UnitsPerPixel;
constexpr int Advance = CellWidth * UnitsPerPixel;
constexpr int GlyphCount = CodeCount + 1;

// The big-endian fields of the tables. A value that its field cannot hold
// is refused rather than cut, so that no table is ever written past its
// format's limits: a wrapped offset or count makes a corrupt font.
class Bytes {
public:
    void U8(uint64_t value) { Put(value, 1); }
    void U16(uint64_t value) { Put(value, 2); }
    void S16(int64_t value)
    {
        if (value < -0x8000 || value > 0x7FFF)
            TooLarge(value, 2);
        Put(uint64_t(value) & 0xFFFF, 2);
    }
    void U32(uint64_t value) { Put(value, 4); }
    void Tag(const char* tag) { data.insert(data.end(), tag, tag + 4); }
    void Append(const std::vector<uint8_t>& bytes) { data.insert(data.end(), bytes.begin(), bytes.end()); }
    void PadTo(size_t multiple)
    {
        while (data.size() % multiple)
            U8(0);
    }
    void PutU32(size_t at, uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            data[at + size_t(i)] = uint8_t(value >> (24 - 8 * i));
    }

    std::vector<uint8_t> data;

private:
    void Put(uint64_t value, int bytes)
    {
        if (value >> (8 * bytes) != 0)
            TooLarge(int64_t(value), bytes);
        for (int i = bytes - 1; i >= 0; --i)
            data.push_back(uint8_t(value >> (8 * i)));
    }
    [[noreturn]] static void TooLarge(int64_t value, int bytes)
    {
        throw FontError("the value " + std::to_string(value) + " does not fit its " + std::to_string(8 * bytes) +
                        "-bit field of the TrueType tables; no font was written");
    }
};

struct Bounds {
    int xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

struct GlyphData {
    std::vector<uint8_t> bytes;  // empty for a glyph without pixels
    Bounds bounds;
    size_t points = 0, contours = 0;
};

// Where two pixels touch only at a corner, the contours would meet at that
// point, which outline editors call a self-intersection (fontforge's
// validation, and its removal of overlaps and its strokes, which work from
// it). So each contour cuts its corner there by a unit, 1/64 of a pixel:
// the shapes no longer touch, and no pixel's centre, which a rasterizer
// fills by, changes sides.
constexpr int CornerCut = 1;

// The contours in font units, with the corners cut where pixels touch.
std::vector<std::vector<OutlinePoint>> UnitContours(const GlyphLines& glyph, const std::vector<Contour>& contours)
{
    auto sign = [](int value) { return (value > 0) - (value < 0); };
    std::vector<std::vector<OutlinePoint>> units;
    for (const Contour& contour : contours) {
        std::vector<OutlinePoint>& points = units.emplace_back();
        for (size_t i = 0; i < contour.size(); ++i) {
            OutlinePoint point = contour[i], before = contour[(i + contour.size() - 1) % contour.size()],
                         after = contour[(i + 1) % contour.size()];
            OutlinePoint at{point.x * UnitsPerPixel, point.y * UnitsPerPixel};
            if (!PixelsTouchOnlyAt(glyph, point, BaselineRow)) {
                points.push_back(at);
                continue;
            }
            OutlinePoint in{sign(point.x - before.x), sign(point.y - before.y)};
            OutlinePoint out{sign(after.x - point.x), sign(after.y - point.y)};
            points.push_back({at.x - in.x * CornerCut, at.y - in.y * CornerCut});
            points.push_back({at.x + out.x * CornerCut, at.y + out.y * CornerCut});
        }
    }
    return units;
}

// TrueType's simple glyph: the contours' end points, no instructions, then
// flags and coordinates as deltas. Every point is on the curve; a boundary of
// pixel squares alternates between horizontal and vertical steps, so most
// points move in one axis only and the other takes no byte ("same" flag).
GlyphData EncodeGlyph(const GlyphLines& glyph)
{
    GlyphData data;
    std::vector<std::vector<OutlinePoint>> contours = UnitContours(glyph, GlyphOutline(glyph, BaselineRow));
    if (contours.empty())
        return data;
    data.bounds = {Advance, UnitsPerEm, -Advance, -UnitsPerEm};
    for (const auto& contour : contours)
        for (const OutlinePoint& point : contour) {
            data.bounds.xMin = std::min(data.bounds.xMin, point.x);
            data.bounds.xMax = std::max(data.bounds.xMax, point.x);
            data.bounds.yMin = std::min(data.bounds.yMin, point.y);
            data.bounds.yMax = std::max(data.bounds.yMax, point.y);
        }
    data.contours = contours.size();
    Bytes out;
    out.S16(int(contours.size()));
    out.S16(data.bounds.xMin);
    out.S16(data.bounds.yMin);
    out.S16(data.bounds.xMax);
    out.S16(data.bounds.yMax);
    for (const auto& contour : contours) {
        data.points += contour.size();
        out.U16(unsigned(data.points - 1));
    }
    out.U16(0);  // no instructions
    constexpr uint8_t OnCurve = 0x01, XShort = 0x02, YShort = 0x04, Repeat = 0x08, XSameOrPositive = 0x10,
                      YSameOrPositive = 0x20;
    std::vector<uint8_t> flags;
    Bytes xs, ys;
    OutlinePoint last{0, 0};
    for (const auto& contour : contours)
        for (const OutlinePoint& point : contour) {
            int dx = point.x - last.x, dy = point.y - last.y;
            last = point;
            uint8_t flag = OnCurve;
            if (dx == 0) {
                flag |= XSameOrPositive;
            } else if (dx > -256 && dx < 256) {
                flag |= XShort | (dx > 0 ? XSameOrPositive : 0);
                xs.U8(unsigned(std::abs(dx)));
            } else {
                xs.S16(dx);
            }
            if (dy == 0) {
                flag |= YSameOrPositive;
            } else if (dy > -256 && dy < 256) {
                flag |= YShort | (dy > 0 ? YSameOrPositive : 0);
                ys.U8(unsigned(std::abs(dy)));
            } else {
                ys.S16(dy);
            }
            flags.push_back(flag);
        }
    // Runs of one flag as the flag with Repeat and a count.
    for (size_t i = 0; i < flags.size();) {
        size_t run = 1;
        while (i + run < flags.size() && flags[i + run] == flags[i] && run < 256)
            ++run;
        if (run > 2) {
            out.U8(flags[i] | Repeat);
            out.U8(unsigned(run - 1));
        } else {
            for (size_t j = 0; j < run; ++j)
                out.U8(flags[i]);
        }
        i += run;
    }
    out.Append(xs.data);
    out.Append(ys.data);
    out.PadTo(2);  // the short loca counts in words
    data.bytes = out.data;
    return data;
}

// .notdef, which a program draws for a character that the font lacks: an
// empty box, as fonts show one. A font needs at least one outline too, as
// programs refuse an empty glyph table, and the font's own glyphs may all be
// blank.
GlyphLines NotdefBox()
{
    GlyphLines box{};
    for (int row = 2; row < BaselineRow; ++row)
        box[size_t(row)] = row == 2 || row == BaselineRow - 1 ? 0x7E : 0x42;
    return box;
}

// Windows' names are UTF-16, big-endian; a character past U+FFFF is two
// surrogates.
std::vector<uint8_t> Utf16(const std::string& text)
{
    Bytes out;
    for (size_t at = 0; at < text.size();) {
        std::optional<char32_t> decoded = DecodeUtf8(text, at);
        if (!decoded)
            throw FontError("a font's name must be UTF-8 text");
        char32_t c = *decoded;
        if (c < 0x10000) {
            out.U16(c);
        } else {
            out.U16(0xD800 + ((c - 0x10000) >> 10));
            out.U16(0xDC00 + ((c - 0x10000) & 0x3FF));
        }
    }
    return out.data;
}

// The PostScript name, which printers and PDF files carry: at most 63
// characters of printable ASCII without blanks and the ten that PostScript
// gives a meaning; "My Font" is "MyFont", a family of none of them "Font".
std::string PostScriptName(const std::string& family)
{
    std::string name;
    for (char c : family)
        if (c > ' ' && c <= '~' && std::string_view("[](){}<>/%").find(c) == std::string_view::npos &&
            name.size() < 63)
            name += c;
    return name.empty() ? "Font" : name;
}

// Windows-platform names in English; the family is the user's text.
std::vector<uint8_t> NameTable(const std::string& family)
{
    const std::pair<int, std::string> names[] = {
        {1, family},
        {2, "Regular"},
        {3, "fontconv: " + family},
        {4, family},
        {5, "Version 1.0"},
        {6, PostScriptName(family)},
    };
    Bytes table, strings;
    table.U16(0);
    table.U16(std::size(names));
    table.U16(6 + 12 * std::size(names));
    for (const auto& [id, text] : names) {
        std::vector<uint8_t> utf16 = Utf16(text);
        table.U16(3);       // Windows
        table.U16(1);       // Unicode BMP
        table.U16(0x0409);  // English (United States)
        table.U16(unsigned(id));
        table.U16(unsigned(utf16.size()));
        table.U16(unsigned(strings.data.size()));
        strings.Append(utf16);
    }
    table.Append(strings.data);
    return table.data;
}

// Format 4 with a segment for each run of characters whose glyphs follow
// one another, then the closing segment at U+FFFF.
std::vector<uint8_t> CmapTable(const CodePage& page)
{
    std::vector<std::pair<unsigned, unsigned>> characters;  // character, glyph
    for (const auto& [character, code] : page.CharactersInOrder())
        characters.emplace_back(unsigned(character), unsigned(code + 1));
    struct Segment {
        unsigned start, end, delta;
    };
    std::vector<Segment> segments;
    for (const auto& [character, glyph] : characters) {
        if (!segments.empty() && segments.back().end + 1 == character &&
            ((segments.back().delta + character) & 0xFFFF) == glyph) {
            segments.back().end = character;
        } else {
            segments.push_back({character, character, (glyph - character) & 0xFFFF});
        }
    }
    segments.push_back({0xFFFF, 0xFFFF, 1});
    size_t count = segments.size();
    unsigned searchRange = 2;
    unsigned entrySelector = 0;
    while (searchRange * 2 <= count * 2) {
        searchRange *= 2;
        ++entrySelector;
    }
    Bytes subtable;
    subtable.U16(4);
    subtable.U16(unsigned(16 + 8 * count));
    subtable.U16(0);
    subtable.U16(unsigned(count * 2));
    subtable.U16(searchRange);
    subtable.U16(entrySelector);
    subtable.U16(unsigned(count * 2 - searchRange));
    for (const Segment& segment : segments)
        subtable.U16(segment.end);
    subtable.U16(0);
    for (const Segment& segment : segments)
        subtable.U16(segment.start);
    for (const Segment& segment : segments)
        subtable.U16(segment.delta);
    for (size_t i = 0; i < count; ++i)
        subtable.U16(0);  // no glyph index array
    // Unicode BMP under both the Unicode and the Windows platform.
    Bytes table;
    table.U16(0);
    table.U16(2);
    table.U16(0);
    table.U16(3);
    table.U32(20);
    table.U16(3);
    table.U16(1);
    table.U32(20);
    table.Append(subtable.data);
    return table.data;
}

// The OS/2 bits of the Unicode blocks that the DOS code pages draw from.
uint32_t UnicodeRangeBits(const CodePage& page, int word)
{
    struct Block {
        int bit;
        unsigned first, last;
    };
    constexpr Block Blocks[] = {
        {0, 0x0000, 0x007F},   // Basic Latin
        {1, 0x0080, 0x00FF},   // Latin-1 Supplement
        {3, 0x0100, 0x017F},   // Latin Extended-A
        {4, 0x0180, 0x024F},   // Latin Extended-B (the florin)
        {5, 0x02B0, 0x02FF},   // Spacing Modifier Letters
        {7, 0x0370, 0x03FF},   // Greek
        {9, 0x0400, 0x052F},   // Cyrillic
        {11, 0x0590, 0x05FF},  // Hebrew
        {13, 0x0600, 0x06FF},  // Arabic
        {31, 0x2000, 0x206F},  // General Punctuation
        {32, 0x2070, 0x209F},  // Superscripts and Subscripts
        {33, 0x20A0, 0x20CF},  // Currency Symbols
        {35, 0x2100, 0x214F},  // Letterlike Symbols (the numero sign)
        {37, 0x2190, 0x21FF},  // Arrows
        {38, 0x2200, 0x22FF},  // Mathematical Operators
        {39, 0x2300, 0x23FF},  // Miscellaneous Technical
        {43, 0x2500, 0x257F},  // Box Drawing
        {44, 0x2580, 0x259F},  // Block Elements
        {45, 0x25A0, 0x25FF},  // Geometric Shapes
        {46, 0x2600, 0x26FF},  // Miscellaneous Symbols
        {63, 0xFB50, 0xFDFF},  // Arabic Presentation Forms-A
        {67, 0xFE70, 0xFEFF},  // Arabic Presentation Forms-B
    };
    uint32_t bits = 0;
    for (const auto& [character, code] : page.CharactersInOrder())
        for (const Block& block : Blocks)
            if (block.bit / 32 == word && character >= block.first && character <= block.last)
                bits |= 1u << (block.bit % 32);
    return bits;
}

// The OS/2 table's bit of a DOS code page, 48 to 63; none for 858 and 1125,
// which came after the table's list.
std::optional<int> CodePageBit(int number)
{
    constexpr std::pair<int, int> Bits[] = {
        {869, 48},
        {866, 49},
        {865, 50},
        {864, 51},
        {863, 52},
        {862, 53},
        {861, 54},
        {860, 55},
        {857, 56},
        {855, 57},
        {852, 58},
        {775, 59},
        {737, 60},
        {850, 62},
        {437, 63},
    };
    for (const auto& [page, bit] : Bits)
        if (page == number)
            return bit;
    return std::nullopt;
}

// The height in units of the highest pixel of a glyph above the baseline.
int TopOf(const GlyphLines& glyph)
{
    for (int row = 0; row < BaselineRow; ++row)
        if (glyph[size_t(row)])
            return (BaselineRow - row) * UnitsPerPixel;
    return 0;
}

std::vector<uint8_t> Os2Table(const FontSet& font, const CodePage& page)
{
    Bytes table;
    table.U16(4);        // version
    table.S16(Advance);  // xAvgCharWidth
    table.U16(400);      // usWeightClass: regular
    table.U16(5);        // usWidthClass: medium
    table.U16(0);        // fsType: installable
    // Sub- and superscripts at two thirds, strike-out at half the x-height.
    int xHeight = TopOf(font.glyphs['x']), capHeight = TopOf(font.glyphs['H']);
    for (int y : {Descender / 2, Ascender / 2}) {
        table.S16(Advance * 2 / 3);
        table.S16(UnitsPerEm * 2 / 3);
        table.S16(0);
        table.S16(y < 0 ? -y : y);
    }
    table.S16(UnitsPerPixel);  // yStrikeoutSize
    table.S16(xHeight / 2);    // yStrikeoutPosition
    table.S16(0);              // sFamilyClass
    // PANOSE: Latin text, medium weight, monospaced.
    for (unsigned digit : {2, 0, 6, 9, 0, 0, 0, 0, 0, 0})
        table.U8(digit);
    for (int word = 0; word < 4; ++word)
        table.U32(UnicodeRangeBits(page, word));
    table.Tag("    ");  // achVendID: none
    table.U16(0x00C0);  // fsSelection: regular, use the typographic metrics
    table.U16(unsigned(page.CharactersInOrder().front().first));
    table.U16(unsigned(page.CharactersInOrder().back().first));
    table.S16(Ascender);    // sTypoAscender
    table.S16(Descender);   // sTypoDescender
    table.S16(0);           // sTypoLineGap
    table.U16(Ascender);    // usWinAscent
    table.U16(-Descender);  // usWinDescent
    std::optional<int> bit = CodePageBit(page.Number());
    table.U32(0);                            // ulCodePageRange1, Windows' code pages
    table.U32(bit ? 1u << (*bit - 32) : 0);  // ulCodePageRange2
    table.S16(xHeight);
    table.S16(capHeight);
    table.U16(0);   // usDefaultChar
    table.U16(32);  // usBreakChar
    table.U16(1);   // usMaxContext
    return table.data;
}

uint32_t Checksum(const std::vector<uint8_t>& bytes)
{
    uint32_t sum = 0;
    for (size_t i = 0; i < bytes.size(); i += 4) {
        uint32_t word = 0;
        for (size_t j = 0; j < 4; ++j)
            word = word << 8 | (i + j < bytes.size() ? bytes[i + j] : 0);
        sum += word;
    }
    return sum;
}

}  // namespace

std::vector<uint8_t> WriteTrueType(const FontSet& font, const std::string& family, const CodePage& page, int64_t created)
{
    CheckFamilyName(family);
    std::vector<GlyphData> glyphs(GlyphCount);
    glyphs[0] = EncodeGlyph(NotdefBox());
    for (int code = 0; code < CodeCount; ++code)
        glyphs[size_t(code + 1)] = EncodeGlyph(font.glyphs[size_t(code)]);

    Bounds all{Advance, Ascender, 0, Descender};
    int minRightBearing = Advance;
    size_t maxPoints = 0, maxContours = 0;
    Bytes glyf, hmtx;
    std::vector<size_t> offsets;
    for (const GlyphData& glyph : glyphs) {
        offsets.push_back(glyf.data.size());
        glyf.Append(glyph.bytes);
        hmtx.U16(Advance);
        hmtx.S16(glyph.bytes.empty() ? 0 : glyph.bounds.xMin);
        if (glyph.bytes.empty())
            continue;
        all.xMin = std::min(all.xMin, glyph.bounds.xMin);
        all.yMin = std::min(all.yMin, glyph.bounds.yMin);
        all.xMax = std::max(all.xMax, glyph.bounds.xMax);
        all.yMax = std::max(all.yMax, glyph.bounds.yMax);
        minRightBearing = std::min(minRightBearing, Advance - glyph.bounds.xMax);
        maxPoints = std::max(maxPoints, glyph.points);
        maxContours = std::max(maxContours, glyph.contours);
    }
    offsets.push_back(glyf.data.size());
    // The short form counts in words up to 0xFFFF; glyph data past 128 KiB
    // needs the long one, which counts in bytes.
    const bool longOffsets = glyf.data.size() / 2 > 0xFFFF;
    Bytes loca;
    for (size_t offset : offsets) {
        if (longOffsets)
            loca.U32(offset);
        else
            loca.U16(offset / 2);
    }

    Bytes head;
    head.U32(0x00010000);  // version
    head.U32(0x00010000);  // fontRevision 1.0
    head.U32(0);           // checkSumAdjustment, set when the file is whole
    head.U32(0x5F0F3CF5);  // magic
    head.U16(0x000B);      // flags: baseline at y 0, left bearing at x 0, integer scaling
    head.U16(UnitsPerEm);
    // Created and modified, both the time given, in seconds since 1904.
    const uint64_t sinceTrueTypeEpoch = uint64_t(created + 2082844800);
    for (int i = 0; i < 2; ++i) {
        head.U32(sinceTrueTypeEpoch >> 32);
        head.U32(sinceTrueTypeEpoch & 0xFFFFFFFF);
    }
    head.S16(all.xMin);
    head.S16(all.yMin);
    head.S16(all.xMax);
    head.S16(all.yMax);
    head.U16(0);                    // macStyle
    head.U16(CellHeight);           // lowestRecPPEM
    head.S16(2);                    // fontDirectionHint
    head.S16(longOffsets ? 1 : 0);  // indexToLocFormat: long or short
    head.S16(0);                    // glyphDataFormat

    Bytes hhea;
    hhea.U32(0x00010000);
    hhea.S16(Ascender);
    hhea.S16(Descender);
    hhea.S16(0);  // lineGap
    hhea.U16(Advance);
    hhea.S16(all.xMin);
    hhea.S16(minRightBearing);
    hhea.S16(all.xMax);
    hhea.S16(1);  // caretSlopeRise: upright
    hhea.S16(0);
    hhea.S16(0);
    for (int i = 0; i < 5; ++i)
        hhea.S16(0);  // reserved, metricDataFormat
    hhea.U16(GlyphCount);

    Bytes maxp;
    maxp.U32(0x00010000);
    maxp.U16(GlyphCount);
    maxp.U16(unsigned(maxPoints));
    maxp.U16(unsigned(maxContours));
    maxp.U16(0);  // maxCompositePoints
    maxp.U16(0);  // maxCompositeContours
    maxp.U16(2);  // maxZones
    for (int i = 0; i < 8; ++i)
        maxp.U16(0);  // no instructions, no composites

    Bytes post;
    post.U32(0x00030000);  // no glyph names
    post.U32(0);           // italicAngle
    post.S16(-2 * UnitsPerPixel);
    post.S16(UnitsPerPixel);
    post.U32(1);  // isFixedPitch
    for (int i = 0; i < 4; ++i)
        post.U32(0);

    // The tables in the order of their tags.
    const std::pair<const char*, std::vector<uint8_t>> tables[] = {
        {"OS/2", Os2Table(font, page)},
        {"cmap", CmapTable(page)},
        {"glyf", glyf.data},
        {"head", head.data},
        {"hhea", hhea.data},
        {"hmtx", hmtx.data},
        {"loca", loca.data},
        {"maxp", maxp.data},
        {"name", NameTable(family)},
        {"post", post.data},
    };
    const unsigned count = std::size(tables);
    unsigned searchRange = 1, entrySelector = 0;
    while (searchRange * 2 <= count) {
        searchRange *= 2;
        ++entrySelector;
    }
    Bytes file;
    file.U32(0x00010000);
    file.U16(count);
    file.U16(searchRange * 16);
    file.U16(entrySelector);
    file.U16(count * 16 - searchRange * 16);
    size_t offset = 12 + 16 * count, headOffset = 0;
    for (const auto& [tag, bytes] : tables) {
        file.Tag(tag);
        file.U32(Checksum(bytes));
        file.U32(offset);
        file.U32(bytes.size());
        if (std::string(tag) == "head")
            headOffset = offset;
        offset += (bytes.size() + 3) / 4 * 4;
    }
    for (const auto& table : tables) {
        file.Append(table.second);
        file.PadTo(4);
    }
    file.PutU32(headOffset + 8, 0xB1B0AFBA - Checksum(file.data));
    return file.data;
}

}  // namespace fonts

// The generated glyphs: shades, box-drawing lines and blocks.
#include <algorithm>

#include "tools/font/font_source.h"

namespace {

enum Line { None = 0,
            Single = 1,
            Double = 2 };

struct Arms {
    Line Up, Down, Left, Right;
};

// Codes 179 to 218 by the lines that leave the cell at each edge.
constexpr Arms BoxArms[] = {
    {Single, Single, None, None},      // 179
    {Single, Single, Single, None},    // 180
    {Single, Single, Double, None},    // 181
    {Double, Double, Single, None},    // 182
    {None, Double, Single, None},      // 183
    {None, Single, Double, None},      // 184
    {Double, Double, Double, None},    // 185
    {Double, Double, None, None},      // 186
    {None, Double, Double, None},      // 187
    {Double, None, Double, None},      // 188
    {Double, None, Single, None},      // 189
    {Single, None, Double, None},      // 190
    {None, Single, Single, None},      // 191
    {Single, None, None, Single},      // 192
    {Single, None, Single, Single},    // 193
    {None, Single, Single, Single},    // 194
    {Single, Single, None, Single},    // 195
    {None, None, Single, Single},      // 196
    {Single, Single, Single, Single},  // 197
    {Single, Single, None, Double},    // 198
    {Double, Double, None, Single},    // 199
    {Double, None, None, Double},      // 200
    {None, Double, None, Double},      // 201
    {Double, None, Double, Double},    // 202
    {None, Double, Double, Double},    // 203
    {Double, Double, None, Double},    // 204
    {None, None, Double, Double},      // 205
    {Double, Double, Double, Double},  // 206
    {Single, None, Double, Double},    // 207
    {Double, None, Single, Single},    // 208
    {None, Single, Double, Double},    // 209
    {None, Double, Single, Single},    // 210
    {Double, None, None, Single},      // 211
    {Single, None, None, Double},      // 212
    {None, Single, None, Double},      // 213
    {None, Double, None, Single},      // 214
    {Double, Double, Single, Single},  // 215
    {Single, Single, Double, Double},  // 216
    {Single, None, Single, None},      // 217
    {None, Single, None, Single},      // 218
};

// A line is two pixels wide or two rows high: a single one in the middle
// of the cell, the two of a double one with a gap of two between them.
struct Band {
    int From, To;
};
constexpr Band SingleColumns{3, 4};
constexpr Band DoubleColumns[2] = {{1, 2}, {5, 6}};  // the left line, the right line
constexpr Band SingleRows{7, 8};
constexpr Band DoubleRows[2] = {{5, 6}, {9, 10}};  // the top line, the bottom line

void Fill(Glyph& glyph, Band columns, Band rows)
{
    for (int y = rows.From; y <= rows.To; ++y)
        for (int x = columns.From; x <= columns.To; ++x)
            glyph[y] |= uint8_t(0x80 >> x);
}

// Where a line of an arm stops, counted from the edge that it leaves: in the
// middle of the cell, at the near or at the far line of the crossing
// structure. A single line meets a double structure at its far line when
// the structure turns there, at its near line when the structure runs on,
// and crosses it when its own line runs on; a line of a double arm stops at
// the near line on the side where the crossing structure has an arm, so
// that the two form a corner, and runs to the far line where it has none.
enum class Stop { Middle,
                  Near,
                  Far };

Stop StopOf(Line own, Line opposite, Line crossSide, Line crossOtherSide, Line sideOfThisLine)
{
    Line cross = std::max(crossSide, crossOtherSide);
    if (cross != Double)
        return Stop::Middle;
    if (own == Single) {
        if (opposite != None)
            return Stop::Middle;
        return crossSide != None && crossOtherSide != None ? Stop::Near : Stop::Far;
    }
    return sideOfThisLine != None ? Stop::Near : Stop::Far;
}

// The rows (or columns) that a line of an arm covers from its edge, given
// where it stops; from the low edge (top, left) or the high one.
Band Extent(Stop stop, bool fromLowEdge, Band middle, const Band (&crossing)[2])
{
    if (fromLowEdge) {
        switch (stop) {
        case Stop::Middle: return {0, middle.To};
        case Stop::Near: return {0, crossing[0].To};
        case Stop::Far: return {0, crossing[1].To};
        }
    }
    switch (stop) {
    case Stop::Middle: return {middle.From, FontFileGlyphLines - 1};
    case Stop::Near: return {crossing[1].From, FontFileGlyphLines - 1};
    case Stop::Far: return {crossing[0].From, FontFileGlyphLines - 1};
    }
    return {};
}

Glyph BoxGlyph(const Arms& a)
{
    Glyph glyph{};
    // Vertical arms.
    for (bool up : {true, false}) {
        Line own = up ? a.Up : a.Down;
        Line opposite = up ? a.Down : a.Up;
        if (own == None)
            continue;
        if (own == Single) {
            Stop stop = StopOf(own, opposite, a.Left, a.Right, None);
            Fill(glyph, SingleColumns, Extent(stop, up, SingleRows, DoubleRows));
        } else {
            for (int side = 0; side < 2; ++side) {
                Stop stop = StopOf(own, opposite, a.Left, a.Right, side == 0 ? a.Left : a.Right);
                Fill(glyph, DoubleColumns[side], Extent(stop, up, SingleRows, DoubleRows));
            }
        }
    }
    // Horizontal arms, the same turned: columns end at 7, not 15.
    for (bool left : {true, false}) {
        Line own = left ? a.Left : a.Right;
        Line opposite = left ? a.Right : a.Left;
        if (own == None)
            continue;
        auto columns = [&](Stop stop) {
            Band b = Extent(stop, left, SingleColumns, DoubleColumns);
            if (!left)
                b.To = 7;
            return b;
        };
        if (own == Single) {
            Fill(glyph, columns(StopOf(own, opposite, a.Up, a.Down, None)), SingleRows);
        } else {
            for (int side = 0; side < 2; ++side) {
                Stop stop = StopOf(own, opposite, a.Up, a.Down, side == 0 ? a.Up : a.Down);
                Fill(glyph, columns(stop), DoubleRows[side]);
            }
        }
    }
    return glyph;
}

// A shade: one pixel in four, two in four, three in four, spread evenly.
Glyph Shade(int level)
{
    Glyph glyph{};
    for (int y = 0; y < FontFileGlyphLines; ++y) {
        uint8_t quarter = y % 2 == 0 ? 0x88 : 0x22;
        uint8_t half = y % 2 == 0 ? 0xAA : 0x55;
        glyph[y] = level == 1 ? quarter : level == 2 ? half
                                                     : uint8_t(~(y % 2 == 0 ? 0x22 : 0x88));
    }
    return glyph;
}

Glyph Block(Band columns, Band rows)
{
    Glyph glyph{};
    Fill(glyph, columns, rows);
    return glyph;
}

}  // namespace

bool IsGeneratedCode(int code)
{
    return (code >= 176 && code <= 223) || code == 254;
}

Glyph GenerateLineAndBlockGlyph(int code)
{
    if (code >= 176 && code <= 178)
        return Shade(code - 175);
    if (code >= 179 && code <= 218)
        return BoxGlyph(BoxArms[code - 179]);
    switch (code) {
    case 219: return Block({0, 7}, {0, 15});
    case 220: return Block({0, 7}, {8, 15});
    case 221: return Block({0, 3}, {0, 15});
    case 222: return Block({4, 7}, {0, 15});
    case 223: return Block({0, 7}, {0, 7});
    case 254: return Block({1, 6}, {4, 11});
    }
    throw std::logic_error("code " + std::to_string(code) + " is not generated");
}

// A text-mode font as the converter carries it from one file format to
// another: the 8 x 16 glyphs of the 256 codes of a code page, and which of
// them the file it came from held.
#pragma once

#include <algorithm>
#include <array>
#include <bitset>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "fontformats/font_file_shape.h"

namespace fonts {

constexpr int CodeCount = 256;
constexpr int CellWidth = 8;
constexpr int CellHeight = 16;
// The writers that place a baseline (BDF, TrueType) put it under the first
// 12 scan lines, as the VGA fonts draw their letters.
constexpr int ScanLinesAboveBaseline = 12;

// One scan-line byte from the top down; bit 7 is the leftmost pixel, as the
// adapter's character generator holds it.
using GlyphLines = std::array<uint8_t, CellHeight>;

struct FontSet {
    std::array<GlyphLines, CodeCount> glyphs{};
    std::bitset<CodeCount> present;
};

// The glyphs of a file that none of the code page's codes shows: how many,
// and the code page that would keep the most of them (0: none would).
struct LeftOut {
    size_t glyphs = 0;
    int keepsMost = 0;
    size_t kept = 0;  // of those glyphs, by keepsMost
};

// A font as a reader gives it: its glyphs in the code page that the file
// says or that the reader was asked for.
struct FontRead {
    FontSet font;
    int codePage = 437;
    LeftOut leftOut;
};

// A file that is not a font of the kind asked for, or cannot be read or
// written: what() is one line for the user.
class FontError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace fonts

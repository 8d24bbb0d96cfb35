// A text-mode font as the converter carries it from one file format to
// another: the 8 x 16 glyphs of the 256 codes of code page 437, and which of
// them the file it came from held.
#pragma once

#include <algorithm>
#include <array>
#include <bitset>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace fonts {

constexpr int CodeCount = 256;
constexpr int CellWidth = 8;
constexpr int CellHeight = 16;
constexpr int FirstEditorCode = 33;  // the editor's files hold codes 33 to 255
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

// A file that is not a font of the kind asked for, or cannot be read or
// written: what() is one line for the user.
class FontError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace fonts

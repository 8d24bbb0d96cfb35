// A glyph's set pixels as outlines: the boundaries of the squares, merged so
// that each connected shape is one contour and each hole another, with a
// point only where the boundary turns.
#pragma once

#include <vector>

#include "fontformats/font_set.h"

namespace fonts {

// In pixels, x to the right from the cell's left edge, y up from the
// baseline, which lies under scan line BaselineRow - 1.
struct OutlinePoint {
    int x, y;
    bool operator==(const OutlinePoint&) const = default;
};

using Contour = std::vector<OutlinePoint>;

// Outer boundaries run clockwise and holes counter-clockwise (y up), so the
// filled side is always on the right: the non-zero winding rule then fills
// exactly the set pixels, and no two contours overlap. Pixels that touch only
// at a corner belong to different contours.
std::vector<Contour> GlyphOutline(const GlyphLines& glyph, int baselineRow);

// Whether two pixels touch only at the corner point: set diagonally opposite
// each other around it, the other two clear. The contours through it meet
// there (or one passes it twice).
bool PixelsTouchOnlyAt(const GlyphLines& glyph, OutlinePoint point, int baselineRow);

}  // namespace fonts

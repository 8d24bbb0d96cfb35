#include "fontformats/pixel_outline.h"

#include <array>
#include <optional>

namespace fonts {

namespace {

struct Edge {
    OutlinePoint from, to;
};

bool PixelSet(const GlyphLines& glyph, int column, int row)
{
    return column >= 0 && column < CellWidth && row >= 0 && row < CellHeight &&
           (glyph[size_t(row)] & (0x80 >> column)) != 0;
}

// The unit edges between set and clear pixels, each directed so that its
// set pixel lies on its right.
std::vector<Edge> BoundaryEdges(const GlyphLines& glyph, int baselineRow)
{
    std::vector<Edge> edges;
    for (int row = 0; row < CellHeight; ++row)
        for (int column = 0; column < CellWidth; ++column) {
            if (!PixelSet(glyph, column, row))
                continue;
            int top = baselineRow - row, bottom = top - 1, left = column, right = column + 1;
            if (!PixelSet(glyph, column, row - 1))
                edges.push_back({{left, top}, {right, top}});
            if (!PixelSet(glyph, column + 1, row))
                edges.push_back({{right, top}, {right, bottom}});
            if (!PixelSet(glyph, column, row + 1))
                edges.push_back({{right, bottom}, {left, bottom}});
            if (!PixelSet(glyph, column - 1, row))
                edges.push_back({{left, bottom}, {left, top}});
        }
    return edges;
}

// The corners of the cell's pixels, each the start of at most two edges.
size_t Corner(const OutlinePoint& point, int baselineRow)
{
    return size_t(point.x * (CellHeight + 1) + (baselineRow - point.y));
}

OutlinePoint Direction(const Edge& edge)
{
    return {edge.to.x - edge.from.x, edge.to.y - edge.from.y};
}

}  // namespace

bool PixelsTouchOnlyAt(const GlyphLines& glyph, OutlinePoint point, int baselineRow)
{
    // The rows of the pixels above and below the point, left and right of it.
    int above = baselineRow - point.y - 1, below = above + 1, left = point.x - 1, right = point.x;
    bool aboveLeft = PixelSet(glyph, left, above), aboveRight = PixelSet(glyph, right, above);
    bool belowLeft = PixelSet(glyph, left, below), belowRight = PixelSet(glyph, right, below);
    return aboveLeft == belowRight && aboveRight == belowLeft && aboveLeft != aboveRight;
}

std::vector<Contour> GlyphOutline(const GlyphLines& glyph, int baselineRow)
{
    std::vector<Edge> edges = BoundaryEdges(glyph, baselineRow);
    std::vector<bool> used(edges.size());
    std::array<std::vector<size_t>, (CellWidth + 1) * (CellHeight + 1)> leaving;
    for (size_t i = 0; i < edges.size(); ++i)
        leaving[Corner(edges[i].from, baselineRow)].push_back(i);
    std::vector<Contour> contours;
    for (size_t start = 0; start < edges.size(); ++start) {
        if (used[start])
            continue;
        // Follow the edges from end to start until the first comes round
        // again. Where two shapes meet at a corner, two edges leave the
        // point; the right turn keeps to the shape already followed.
        std::vector<size_t> path;
        for (size_t at = start; !used[at];) {
            used[at] = true;
            path.push_back(at);
            OutlinePoint heading = Direction(edges[at]);
            OutlinePoint rightTurn{heading.y, -heading.x};
            std::optional<size_t> next;
            for (size_t i : leaving[Corner(edges[at].to, baselineRow)])
                if ((!used[i] || i == start) && (!next || Direction(edges[i]) == rightTurn))
                    next = i;
            if (!next || *next == start)
                break;
            at = *next;
        }
        // A point only where the direction changes.
        Contour contour;
        for (size_t i = 0; i < path.size(); ++i) {
            const Edge& edge = edges[path[i]];
            const Edge& before = edges[path[(i + path.size() - 1) % path.size()]];
            if (!(Direction(edge) == Direction(before)))
                contour.push_back(edge.from);
        }
        contours.push_back(contour);
    }
    return contours;
}

}  // namespace fonts

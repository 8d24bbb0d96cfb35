// The sample font's generator: strokes drawn as glyphs, the source's
// mistakes reported by line, the box-drawing characters meeting their
// neighbours, and the sample font itself.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "tools/font/font_source.h"

namespace {

// A glyph as rows of '#' and '.', from the top.
std::vector<std::string> Picture(const Glyph& glyph)
{
    std::vector<std::string> rows;
    for (uint8_t row : glyph) {
        std::string text;
        for (int x = 0; x < 8; ++x)
            text += row & (0x80 >> x) ? '#' : '.';
        rows.push_back(text);
    }
    return rows;
}

std::string SampleSource()
{
    std::ifstream in(SAMPLE_FONT_SOURCE);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const Glyph& Of(const Font& font, int code)
{
    return font[size_t(code - FontFileFirstCode)];
}

// The sample source with one more line, or one line taken out.
std::string WithLine(const std::string& line)
{
    return SampleSource() + "\n" + line + "\n";
}

std::string WithoutLine(const std::string& start)
{
    std::string source = SampleSource();
    size_t at = source.find("\n" + start);
    return source.substr(0, at + 1) + source.substr(source.find('\n', at + 1) + 1);
}

}  // namespace

TEST(FontSource, StrokesAreTwoPixelsWideUnlessThin)
{
    std::string source = WithoutLine("Z:") + "Z: 0,2 0,4 2,4 | !6,2 6,3 | 3,0\n";
    std::vector<std::string> expected = {
        "...##...",
        "........",
        "##....#.",
        "##....#.",
        "####....",
    };
    std::vector<std::string> seen = Picture(Of(BuildFont(source), 'Z'));
    seen.resize(expected.size());
    EXPECT_EQ(seen, expected);
}

TEST(FontSource, CompositionLaysItsPartsOverEachOther)
{
    Font font = BuildFont(SampleSource());
    for (int y = 0; y < FontFileGlyphLines; ++y)
        EXPECT_EQ(Of(font, 132)[y] & Of(font, 'a')[y], Of(font, 'a')[y]) << "row " << y << " of a lost in the a with diaeresis";
    EXPECT_NE(Of(font, 132), Of(font, 'a'));
    EXPECT_NE(Of(font, 132), Of(font, 131));
}

TEST(FontSource, MistakesAreReportedWithTheirLine)
{
    struct Case {
        std::string Source;
        std::string Message;
    };
    const Case cases[] = {
        {WithLine("#256: 1,1"), "is no character from 33 to 126 and no #CODE from 33 to 255"},
        {WithLine("A: 1,1"), "code 65 is drawn twice"},
        {WithLine("#196: 1,1"), "code 196 is drawn twice or is one of the generated ones"},
        {WithLine("#200 = A + nothing"), "'nothing' is neither a shape nor a glyph drawn above"},
        {WithoutLine("Z:") + "Z: 8,1\n", "x '8' is not a number from 0 to 7"},
        {WithoutLine("Z:") + "Z: 1,16\n", "y '16' is not a number from 0 to 15"},
        {WithoutLine("Z:") + "Z: 1;1\n", "point '1;1' is not x,y"},
        {WithoutLine("Z:") + "Z 1,1\n", "no ':' or '=' after 'Z'"},
        {WithoutLine("Z:"), "code 90 has no glyph"},
    };
    for (const auto& c : cases) {
        try {
            BuildFont(c.Source);
            ADD_FAILURE() << "no error for: " << c.Message;
        } catch (const FontSourceError& e) {
            EXPECT_NE(std::string(e.what()).find(c.Message), std::string::npos) << e.what();
            if (c.Message.find("has no glyph") == std::string::npos) {
                int lines = int(std::count(c.Source.begin(), c.Source.end(), '\n'));
                EXPECT_EQ(std::string(e.what()).rfind("line " + std::to_string(lines) + ": ", 0), 0u) << e.what();
            }
        }
    }
}

// Corners, crossings and joins of single and double lines, as they should
// look: the lines leave the cell in the middle of each edge they go on from.
TEST(LineGlyphs, CornersAndCrossingsAsDrawn)
{
    struct Case {
        int Code;
        std::vector<std::string> Rows;  // rows 0 to 15
    };
    const std::string blank = "........";
    const Case cases[] = {
        {201, {blank, blank, blank, blank, blank, ".#######", ".#######", ".##.....", ".##.....", ".##..###", ".##..###", ".##..##.", ".##..##.", ".##..##.", ".##..##.", ".##..##."}},  // double down and right
        {206, {".##..##.", ".##..##.", ".##..##.", ".##..##.", ".##..##.", "###..###", "###..###", "........", "........", "###..###", "###..###", ".##..##.", ".##..##.", ".##..##.", ".##..##.", ".##..##."}},
        {216, {"...##...", "...##...", "...##...", "...##...", "...##...", "########", "########", "...##...", "...##...", "########", "########", "...##...", "...##...", "...##...", "...##...", "...##..."}},
        {212, {"...##...", "...##...", "...##...", "...##...", "...##...", "...#####", "...#####", "...##...", "...##...", "...#####", "...#####", blank, blank, blank, blank, blank}},  // single up, double right
        {182, {".##..##.", ".##..##.", ".##..##.", ".##..##.", ".##..##.", ".##..##.", ".##..##.", "###..##.", "###..##.", ".##..##.", ".##..##.", ".##..##.", ".##..##.", ".##..##.", ".##..##.", ".##..##."}},
        {197, {"...##...", "...##...", "...##...", "...##...", "...##...", "...##...", "...##...", "########", "########", "...##...", "...##...", "...##...", "...##...", "...##...", "...##...", "...##..."}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Picture(GenerateLineAndBlockGlyph(c.Code)), c.Rows) << "code " << c.Code;
}

// Whatever two line characters stand side by side or one above the other,
// a line that leaves one goes on in the other: each edge of each of them
// shows nothing, the single line or the double line, always at the same
// pixels. And no two of them are the same.
TEST(LineGlyphs, EveryEdgeCarriesNothingOrALineWhereItsNeighbourHasIt)
{
    auto column = [](const Glyph& g, int x) {
        std::string pixels;
        for (int y = 0; y < FontFileGlyphLines; ++y)
            pixels += g[y] & (0x80 >> x) ? '#' : '.';
        return pixels;
    };
    auto row = [](const Glyph& g, int y) { return Picture(g)[size_t(y)]; };
    const std::set<std::string> sideEdges = {std::string(16, '.'), ".......##.......", ".....##..##....."};
    const std::set<std::string> topEdges = {"........", "...##...", ".##..##."};
    std::set<Glyph> seen;
    for (int code = 179; code <= 218; ++code) {
        Glyph g = GenerateLineAndBlockGlyph(code);
        EXPECT_TRUE(sideEdges.count(column(g, 0))) << "code " << code << " left edge " << column(g, 0);
        EXPECT_TRUE(sideEdges.count(column(g, 7))) << "code " << code << " right edge " << column(g, 7);
        EXPECT_TRUE(topEdges.count(row(g, 0))) << "code " << code << " top edge " << row(g, 0);
        EXPECT_TRUE(topEdges.count(row(g, 15))) << "code " << code << " bottom edge " << row(g, 15);
        EXPECT_TRUE(seen.insert(g).second) << "code " << code << " looks like another";
    }
}

// Drawn characters keep the last column free, so that two of them never
// touch; only the underscore runs on into its neighbours.
TEST(SampleFont, DrawnGlyphsLeaveTheLastColumnFreeAndDifferFromEachOther)
{
    Font font = BuildFont(SampleSource());
    std::set<Glyph> seen;
    for (int code = FontFileFirstCode; code <= FontFileLastCode; ++code) {
        if (IsGeneratedCode(code))
            continue;
        const Glyph& g = Of(font, code);
        if (code != '_') {
            for (int y = 0; y < FontFileGlyphLines; ++y)
                EXPECT_EQ(g[y] & 1, 0) << "code " << code << " row " << y;
        }
        if (code != 255) {
            EXPECT_TRUE(seen.insert(g).second) << "code " << code << " looks like another";
        }
    }
}

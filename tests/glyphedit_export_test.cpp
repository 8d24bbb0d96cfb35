// The lines of the exported Pascal declaration.
#include <gtest/gtest.h>

#include <string>

#include "pascal_export.h"

namespace {

std::string Header(const char* identifier) {
    char line[PascalLineCapacity];
    return std::string(line, FormatPascalHeader(line, identifier));
}

std::string GlyphLine(int16_t code, const Glyph& glyph) {
    char line[PascalLineCapacity];
    return std::string(line, FormatPascalGlyphLine(line, code, glyph));
}

const Glyph MixedGlyph{{0, 9, 10, 99, 100, 255, 1, 128, 16, 56, 108, 198, 254, 7, 200, 42}};

}  // namespace

TEST(PascalExport, HeaderKeepsTheIdentifierAsTyped) {
    EXPECT_EQ(Header("GlyphFont"), "Const  GlyphFont  :  array [1..3568] of byte = (\r\n");
    EXPECT_EQ(Header(" my font{"), "Const   my font{  :  array [1..3568] of byte = (\r\n");
}

TEST(PascalExport, EmptyIdentifierLeavesFourBlanksBeforeTheColon) {
    EXPECT_EQ(Header(""), "Const    :  array [1..3568] of byte = (\r\n");
}

TEST(PascalExport, HeaderTakesTheLongestTypedIdentifier) {
    std::string identifier(LineCapacity, 'x');
    std::string header = Header(identifier.c_str());
    EXPECT_EQ(header, "Const  " + identifier + "  :  array [1..3568] of byte = (\r\n");
}

TEST(PascalExport, LabelledLinesEndInAComma) {
    EXPECT_EQ(GlyphLine(33, Glyph{}), "{33} 0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,\r\n");
    EXPECT_EQ(GlyphLine(254, MixedGlyph),
              "{254} 0,9,10,99,100,255,1,128,16,56,108,198,254,7,200,42,\r\n");
    EXPECT_EQ(GlyphLine(100, MixedGlyph),
              "{100} 0,9,10,99,100,255,1,128,16,56,108,198,254,7,200,42,\r\n");
}

TEST(PascalExport, LastLineHasNoLabelAndClosesTheArray) {
    EXPECT_EQ(GlyphLine(255, MixedGlyph), "0,9,10,99,100,255,1,128,16,56,108,198,254,7,200,42);\r\n");
    EXPECT_EQ(GlyphLine(255, Glyph{}), "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0);\r\n");
}

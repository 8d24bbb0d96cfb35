// The crunched screen decoder on the simulated PC's text memory, and the
// built-in images as the programs draw them.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "screens/expand_screen.h"
#include "screens/images.h"
#include "platform/sim/pc_test.h"
#include "platform/vga_registers.h"

namespace {

constexpr int PageCells = 80 * 25;
// 16384 cells, a little over eight pages of 2000, so a stray write well below the page is still
// seen.
constexpr int WindowCells = 0x8000 / 2;  // B800h:0000 to 7FFFh, all of the text window
constexpr uint16_t Untouched = 0x5A01;   // a cell no stream here writes: character 01h, attribute 5Ah

struct Cell {
    uint8_t Character;
    uint8_t Attribute;
};

class ScreenMemory : public sim::PcTest {
protected:
    void FillWindow(uint16_t cell)
    {
        // Fills beyond the page as well, because the tests also look for changes outside it.
        for (int i = 0; i < WindowCells; ++i)
            PokeWord(TextSegment, uint16_t(i * 2), cell);
    }
    uint16_t CellAt(int index) { return PeekWord(TextSegment, uint16_t(index * 2)); }
    // Columns and rows count from 1, while the overload with a single index counts cells from 0.
    // Column 1 of row 1 is cell 0, and column 80 of row 25 is cell 24 * 80 + 79 = 1999.
    uint16_t CellAt(int column, int row) { return CellAt((row - 1) * 80 + column - 1); }
    // The low byte of a cell is the character and the high byte the attribute: 1F41h is "A" with
    // attribute 1Fh.
    uint8_t CharacterAt(int column, int row) { return uint8_t(CellAt(column, row)); }
    uint8_t AttributeAt(int column, int row) { return uint8_t(CellAt(column, row) >> 8); }
    std::string Text(int row, int first, int last)
    {
        std::string s;
        // Both ends are included, so columns 34 to 57 give 24 characters.
        for (int x = first; x <= last; ++x)
            s += char(CharacterAt(x, row));
        return s;
    }
};

// ---------------------------------------------------------------- decoder

struct Written {
    int Index;  // cells from B800h:0000
    int Count;
    uint8_t Character;
    uint8_t Attribute;
};

struct DecoderCase {
    const char* Name;
    std::vector<uint8_t> Stream;
    // A value below the stream's size cuts the stream short, even between a run command and its
    // operands.
    int Length;  // -1: the whole stream
    uint16_t DestinationCell;
    std::vector<Written> Cells;  // everything else stays untouched
};

std::vector<uint8_t> operator+(std::vector<uint8_t> a, const std::vector<uint8_t>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
// Parentheses are needed here: braces would ask for a list of two elements instead of n copies of
// the byte.
std::vector<uint8_t> Repeat(uint8_t byte, int n) { return std::vector<uint8_t>(std::size_t(n), byte); }

// The cases fix the code: bytes below 16 set the foreground, 16 to 23 the background, 24 starts a
// new row, 25 and 26 are runs whose count byte is one less than the cells written, and 27 toggles
// blink. So 27, 0Ch, 13h takes the attribute from 0 to 80h, 8Ch and BCh. The page is 2000 cells
// from the destination: after 24 new rows a run of 256 starts at cell 1920 and keeps only the 80
// cells up to 1999, or 1930 to 2009 when the destination is cell 10.
const DecoderCase DecoderCases[] = {
    {"a character before any colour is black on black", {'A'}, -1, 0, {{0, 1, 'A', 0x00}}},
    {"foreground sets bits 0-3", {0x0E, 'A'}, -1, 0, {{0, 1, 'A', 0x0E}}},
    {"background keeps foreground and blink", {27, 0x0C, 0x13, 'A'}, -1, 0, {{0, 1, 'A', 0xBC}}},
    {"foreground keeps background and blink", {27, 0x14, 0x0E, 0x03, 'A'}, -1, 0, {{0, 1, 'A', 0xC3}}},
    {"byte 27 twice cancels out", {0x07, 0x12, 27, 27, 'A'}, -1, 0, {{0, 1, 'A', 0x27}}},
    {"bytes 28 to 31 change nothing", {0x07, 28, 'A', 29, 30, 31, 'B'}, -1, 0, {{0, 1, 'A', 0x07}, {1, 1, 'B', 0x07}}},
    {"bytes 28 to 31 count towards the length", {28, 29, 30, 31, 'A'}, 4, 0, {}},
    {"run of one blank", {0x0F, 0x11, 25, 0, 'x'}, -1, 0, {{0, 1, ' ', 0x1F}, {1, 1, 'x', 0x1F}}},
    {"run of 256 blanks fills three rows and 16 cells", {0x07, 25, 255, 'x'}, -1, 0, {{0, 256, ' ', 0x07}, {256, 1, 'x', 0x07}}},
    {"byte 26 repeats any character, codes below 32 included", {0x07, 26, 2, 1, 26, 0, 24, 'x'}, -1, 0, {{0, 3, 1, 0x07}, {3, 1, 24, 0x07}, {4, 1, 'x', 0x07}}},
    {"new row goes below the row start", {0x07, 'a', 'b', 24, 'c', 24, 24, 'd'}, -1, 0, {{0, 1, 'a', 7}, {1, 1, 'b', 7}, {80, 1, 'c', 7}, {240, 1, 'd', 7}}},
    {"a row of 80 cells ends where the next row starts", Repeat('a', 80) + std::vector<uint8_t>{24, 'b'}, -1, 0, {{0, 80, 'a', 0}, {80, 1, 'b', 0}}},
    {"a row of 90 cells is overwritten by the next row", Repeat('a', 90) + std::vector<uint8_t>{24} + Repeat('b', 10), -1, 0, {{0, 80, 'a', 0}, {80, 10, 'b', 0}}},
    {"rows start at the destination's column", {0x07, 'a', 24, 'b'}, -1, 10, {{10, 1, 'a', 7}, {90, 1, 'b', 7}}},
    {"length 0 writes nothing", {0x07, 'A'}, 0, 0, {}},
    {"the length ends the stream", {0x07, 'A', 'B'}, 2, 0, {{0, 1, 'A', 7}}},
    {"a blank run without its count writes nothing", {0x07, 'A', 25, 5}, 3, 0, {{0, 1, 'A', 7}}},
    {"a character run without its character writes nothing", {0x07, 'A', 26, 5, 'x'}, 4, 0, {{0, 1, 'A', 7}}},
    {"cells past the page are dropped", Repeat(24, 24) + std::vector<uint8_t>{0x07, 25, 255, 'x'}, -1, 0, {{1920, 80, ' ', 7}}},
    {"literal cells past the page are dropped", Repeat(24, 24) + Repeat('a', 90) + std::vector<uint8_t>{24, 'b'}, -1, 0, {{1920, 80, 'a', 0}}},
    {"the page follows the destination", Repeat(24, 24) + std::vector<uint8_t>{0x07, 25, 255}, -1, 10, {{1930, 80, ' ', 7}}},
    {"new rows below the page write nothing", Repeat(24, 25) + std::vector<uint8_t>{0x07, 'a', 24, 'b'} + Repeat(24, 80) + std::vector<uint8_t>{'c'}, -1, 0, {}},
};

// GoogleTest finds this by argument type and prints the case's name in its messages; otherwise it
// would fall back on a dump of the struct's bytes.
void PrintTo(const DecoderCase& c, std::ostream* out) { *out << c.Name; }

class ScreenDecoder : public ScreenMemory, public ::testing::WithParamInterface<DecoderCase> {};

TEST_P(ScreenDecoder, WritesExactlyTheCellsOfItsStream)
{
    const DecoderCase& c = GetParam();
    FillWindow(Untouched);
    // The stream in a buffer of its own length, so that a read past it shows.
    std::vector<uint8_t> stream(c.Stream);
    // The sign is tested before the conversion, because -1 turned into an unsigned length would be
    // 65535.
    const uint16_t length = uint16_t(c.Length < 0 ? stream.size() : std::size_t(c.Length));
    // Bytes after the length are removed from the copy, so a run cut off by the length has no
    // operand left to find.
    stream.resize(length);
    // The case counts in cells and the address in bytes, so cell 10 becomes offset 20.
    ExpandScreen(stream.data(), FarAddress{TextSegment, uint16_t(c.DestinationCell * 2)}, length);

    // Covers the whole window and not just the page. Every cell that the case does not list must
    // keep the fill value, which is how dropped and misplaced cells are found.
    std::vector<uint16_t> expected(WindowCells, Untouched);
    for (const Written& w : c.Cells)
        for (int i = 0; i < w.Count; ++i)
            expected[std::size_t(w.Index + i)] = uint16_t(w.Attribute << 8 | w.Character);
    // An ASSERT stops at the first wrong cell, so one shifted row does not print thousands of
    // failures. Cell 90 is reported as column 11, row 2.
    for (int i = 0; i < WindowCells; ++i)
        ASSERT_EQ(CellAt(i), expected[std::size_t(i)]) << "cell " << i << " (column " << i % 80 + 1 << ", row "
                                                       << i / 80 + 1 << ")";
}

INSTANTIATE_TEST_SUITE_P(Streams, ScreenDecoder, ::testing::ValuesIn(DecoderCases),
                         [](const ::testing::TestParamInfo<DecoderCase>& info) {
                             std::string name;
                             // Test names may hold only letters, digits and underscores, and must
                             // be unique within the suite. Two cases whose names differ only in
                             // spaces or punctuation would therefore clash. The cast keeps the
                             // argument of isalnum from being negative.
                             for (const char* p = info.param.Name; *p; ++p)
                                 name += std::isalnum(uint8_t(*p)) ? *p : '_';
                             return name;
                         });

class ScreenDecoderCalls : public ScreenMemory {};

TEST_F(ScreenDecoderCalls, EverySecondExpansionStartsFromAttributeZero)
{
    // Leaves every part of the attribute set: 27 gives 80h, 0Fh makes it 8Fh and 15h makes it DFh,
    // so "A" is stored as DF41h.
    const uint8_t first[] = {27, 0x0F, 0x15, 'A'};
    const uint8_t second[] = {'B', 0x04, 'C'};
    ExpandScreen(first, FarAddress{TextSegment, 0}, sizeof first);
    // Offset 160 is the start of row 2, so the first expansion's cell stays in place to be
    // checked.
    ExpandScreen(second, FarAddress{TextSegment, 160}, sizeof second);
    EXPECT_EQ(CellAt(1, 1), 0xDF41);
    // "B" comes before any colour byte of its own stream, so blink, background or foreground
    // carried over from the first call would show here.
    EXPECT_EQ(CellAt(1, 2), 0x0042);
    EXPECT_EQ(CellAt(2, 2), 0x0443);
}

// ----------------------------------------------------------------- images

struct Image {
    const char* Name;
    const uint8_t* Stream;
    uint16_t Length;
};

// The tests below pick images by position: 0 is the title, 1 the editor and 2 the logo. A new
// image has to go at the end.
const Image Images[] = {
    {"Title", TitleImage, TitleImageLength},
    {"Editor", EditorImage, EditorImageLength},
    {"Logo", LogoImage, LogoImageLength},
};

// The commands of a stream, with the operands of runs skipped.
std::vector<uint8_t> Commands(const Image& image)
{
    std::vector<uint8_t> codes;
    for (std::size_t i = 0; i < image.Length; ++i) {
        codes.push_back(image.Stream[i]);
        // A run's count or character can have the value of a command. The bytes 26, 5, 24 are six
        // cells of character 24 and no new row, so both operands are stepped over, and the one
        // operand of 25 likewise.
        if (image.Stream[i] == 25)
            i += 1;
        else if (image.Stream[i] == 26)
            i += 2;
    }
    return codes;
}

class ScreenImages : public ScreenMemory {
protected:
    // Draws an image the way its program does: the whole page cleared to
    // blanks in light grey on black first.
    void Draw(const Image& image)
    {
        FillWords(TextSegment, 0, 0x0720, PageCells);
        ExpandScreen(image.Stream, FarAddress{TextSegment, 0}, image.Length);
    }
    // Which cells of each row the image writes, seen on a page of cells
    // that no image holds.
    std::vector<std::vector<bool>> WrittenCells(const Image& image)
    {
        FillWindow(Untouched);
        ExpandScreen(image.Stream, FarAddress{TextSegment, 0}, image.Length);
        // An EXPECT, since an ASSERT cannot be used in a function that returns a value.
        for (int i = PageCells; i < WindowCells; ++i)
            EXPECT_EQ(CellAt(i), Untouched) << image.Name << " writes past the page, cell " << i;
        // One row and one column more than the page, so that both can be indexed from 1; row 0 and
        // column 0 stay false.
        std::vector<std::vector<bool>> written(26, std::vector<bool>(81, false));
        // A cell counts as written when its value has changed, so blanks that the image draws
        // count as well.
        for (int row = 1; row <= 25; ++row)
            for (int x = 1; x <= 80; ++x)
                written[row][x] = CellAt(x, row) != Untouched;
        return written;
    }
    std::vector<int> RowsWritten(const Image& image)
    {
        auto written = WrittenCells(image);
        std::vector<int> rows;
        for (int row = 1; row <= 25; ++row)
            for (int x = 1; x <= 80; ++x)
                if (written[row][x]) {
                    rows.push_back(row);
                    // One written cell is enough. Leaving the column loop here puts each row in
                    // the list once, in rising order, as the comparison with Span needs.
                    break;
                }
        return rows;
    }
    // Only the three background bits are tested: a blank shows no foreground, so its colour does
    // not matter.
    bool IsBlankOnBlack(int x, int row) { return CharacterAt(x, row) == ' ' && (AttributeAt(x, row) & 0x70) == 0; }
};

std::vector<int> Span(int first, int last)
{
    std::vector<int> v;
    // Both ends are included; a first above last gives an empty list.
    for (int i = first; i <= last; ++i)
        v.push_back(i);
    return v;
}

TEST_F(ScreenImages, StreamsSetTheirColoursFirstAndEndEveryRow)
{
    for (const Image& image : Images) {
        SCOPED_TRACE(image.Name);
        // Bytes 0, 1 and the last are read below, so a shorter stream must stop the test here.
        ASSERT_GE(image.Length, 3);
        EXPECT_LE(image.Stream[0], 15) << "a foreground byte first";
        EXPECT_EQ(image.Stream[1], 16) << "then background 0";
        EXPECT_EQ(image.Stream[image.Length - 1], 24);
        // Goes over the commands and not the raw bytes, because the count of a run may well lie
        // between 27 and 31. Byte 27 is refused too, so no image switches blink on.
        for (uint8_t code : Commands(image))
            EXPECT_TRUE(code < 27 || code > 31) << "command " << int(code);
    }
    EXPECT_EQ(TitleImage[TitleImageLength - 2], 24) << "the title ends with an empty row";
    const auto logo = Commands(Images[2]);
    // The checks below reach back 78 commands. With fewer, the unsigned subtraction would wrap
    // round to a huge index.
    ASSERT_GE(logo.size(), 78u);
    for (std::size_t i = logo.size() - 77; i < logo.size(); ++i)
        EXPECT_EQ(logo[i], 24);
    EXPECT_NE(logo[logo.size() - 78], 24) << "exactly 77 new rows end the logo";
}

TEST_F(ScreenImages, WriteTheirRowsAndNothingElse)
{
    EXPECT_EQ(RowsWritten(Images[0]), Span(1, 22));
    // Rows 21, 22, 24 and 25 are missing from the list, the same rows that must keep the clear in
    // EditorLeavesItsRegionsBlankOnBlack.
    auto editorRows = Span(1, 20);
    editorRows.push_back(23);
    EXPECT_EQ(RowsWritten(Images[1]), editorRows);
    auto logoRows = Span(1, 8);
    for (int row = 10; row <= 24; ++row)
        logoRows.push_back(row);
    EXPECT_EQ(RowsWritten(Images[2]), logoRows);

    // The row lists only tell that a row has some written cell. From here on the columns are
    // checked, to show where rows stop.
    const auto title = WrittenCells(Images[0]);
    for (int row = 1; row <= 22; ++row)
        EXPECT_FALSE(title[row][80]) << "the title leaves the right-hand end of row " << row;
    const auto editor = WrittenCells(Images[1]);
    EXPECT_TRUE(editor[1][76]);
    EXPECT_TRUE(editor[2][74]);
    for (int x = 77; x <= 80; ++x)
        EXPECT_FALSE(editor[1][x]) << "row 1, column " << x;
    for (int x = 75; x <= 80; ++x)
        EXPECT_FALSE(editor[2][x]) << "row 2, column " << x;
    // Compares two truth values, so it demands written cells in columns 1 to 5 and none in columns
    // 6 to 80.
    for (int x = 1; x <= 80; ++x)
        EXPECT_EQ(editor[19][x], x <= 5) << "row 19, column " << x;
}

TEST_F(ScreenImages, NoCellBlinks)
{
    for (const Image& image : Images) {
        Draw(image);
        // The top bit of the cell is bit 7 of the attribute, the blink bit.
        for (int i = 0; i < PageCells; ++i)
            ASSERT_EQ(CellAt(i) & 0x8000, 0) << image.Name << ", cell " << i;
    }
}

TEST_F(ScreenImages, EditorLeavesItsRegionsBlankOnBlack)
{
    Draw(Images[1]);
    struct Region {
        const char* Name;
        int X1, X2, Y1, Y2;
    };
    const Region regions[] = {
        {"glyph grid", 1, 8, 1, 16},
        {"menu panel", 10, 36, 5, 13},
        {"dialog area", 39, 79, 4, 17},
    };
    // Passes both for blanks that the image draws and for cells it skips, since Draw cleared the
    // page to blanks on black.
    for (const Region& r : regions)
        for (int row = r.Y1; row <= r.Y2; ++row)
            for (int x = r.X1; x <= r.X2; ++x)
                EXPECT_TRUE(IsBlankOnBlack(x, row)) << r.Name << ": column " << x << ", row " << row;
    // Stricter than the regions above: the attribute must still be the 07h of the clear, so the
    // image may not even draw blanks here.
    for (int row : {21, 22, 24, 25})
        for (int x = 1; x <= 80; ++x)
            EXPECT_EQ(CellAt(x, row), 0x0720) << "row " << row << " keeps the clear, column " << x;
}

TEST_F(ScreenImages, EditorShowsTheLabelAndThePlaceholder)
{
    Draw(Images[1]);
    EXPECT_EQ(Text(18, 34, 57), "[Character Being Edited]");
    EXPECT_EQ(CellAt(4, 18), 0x0341) << "\"A\" in cyan on black";
}

TEST_F(ScreenImages, EditorFramesLieOnTheirRowsAndColumns)
{
    Draw(Images[1]);
    // Ranges of the PC's character set: B3h to DAh are the line characters, DBh to DFh the full
    // and half blocks, and B0h to B2h the shades.
    auto isLine = [](uint8_t c) { return c >= 0xB3 && c <= 0xDA; };
    auto isBlock = [](uint8_t c) { return c >= 0xDB && c <= 0xDF; };
    auto isShade = [](uint8_t c) { return c >= 0xB0 && c <= 0xB2; };
    for (int x = 10; x <= 80; ++x)
        EXPECT_TRUE(isLine(CharacterAt(x, 3))) << "rule of row 3, column " << x;
    for (int x = 10; x <= 38; ++x)
        EXPECT_TRUE(isLine(CharacterAt(x, 15))) << "rule of row 15, column " << x;
    // Columns 34 to 57 hold the label, which breaks the rule and is compared in the test before
    // this one.
    for (int x = 8; x <= 80; ++x)
        EXPECT_TRUE((x >= 34 && x <= 57) || isLine(CharacterAt(x, 18))) << "rule of row 18, column " << x;
    for (int row = 4; row <= 17; ++row) {
        EXPECT_TRUE(isLine(CharacterAt(38, row))) << "dialog frame, row " << row;
        EXPECT_TRUE(isLine(CharacterAt(80, row))) << "dialog frame, row " << row;
    }
    for (int x = 10; x <= 36; ++x) {
        EXPECT_TRUE(isBlock(CharacterAt(x, 4))) << "menu frame top, column " << x;
        EXPECT_TRUE(isBlock(CharacterAt(x, 14))) << "menu frame bottom, column " << x;
    }
    // The sides stand one column outside the top and bottom checked above, at 9 and 37 around
    // columns 10 to 36, and enclose the menu panel's rows 5 to 13.
    for (int row = 5; row <= 13; ++row) {
        EXPECT_TRUE(isBlock(CharacterAt(9, row))) << "menu frame left, row " << row;
        EXPECT_TRUE(isShade(CharacterAt(37, row))) << "menu frame's shaded right, row " << row;
    }
    for (int x = 1; x <= 80; ++x) {
        EXPECT_EQ(CharacterAt(x, 20), 0xDF) << "upper half blocks, column " << x;
        EXPECT_EQ(CharacterAt(x, 23), 0xDC) << "lower half blocks, column " << x;
    }
}

TEST_F(ScreenImages, TitleIsInGreysWithTwoCentredCreditLines)
{
    Draw(Images[0]);
    for (int row = 1; row <= 22; ++row)
        for (int x = 1; x <= 80; ++x) {
            const uint8_t a = AttributeAt(x, row);
            // The shift keeps the blink bit in the background value, so a blinking cell gives 8 or
            // more and fails the next check.
            const uint8_t fore = a & 0x0F, back = a >> 4;
            EXPECT_TRUE(back == 0 || back == 7) << "column " << x << ", row " << row;
            // A blank shows no foreground, so only other characters are held to the greys 7, 8 and
            // 15.
            const bool visible = CharacterAt(x, row) != ' ';
            EXPECT_TRUE(!visible || fore == 7 || fore == 8 || fore == 15) << "column " << x << ", row " << row;
        }
    for (int row : {21, 22}) {
        int first = 1, last = 80;
        // The bounds end both scans on a blank row, with first at 81 and last at 0, and the ASSERT
        // below then fails.
        while (first <= 80 && CharacterAt(first, row) == ' ')
            ++first;
        while (last >= 1 && CharacterAt(last, row) == ' ')
            --last;
        ASSERT_LT(first, last) << "row " << row;
        // Compares the left and right margins. Text of odd length cannot be centred exactly in 80
        // columns, so a difference of one is allowed: columns 5 to 75 leave 4 and 5.
        EXPECT_LE(std::abs((first - 1) - (80 - last)), 1) << "row " << row << " is centred";
    }
}

uint8_t LogoField(int row, int x)
{
    // Two columns share each step and the pattern repeats every 24 columns.
    const int q = ((x - 1) / 2) % 12;
    // Folds the step into a wave from 0 up to 6 and back, added to the row. Column 13 of row 1 has
    // q = 6 and v = 7; column 15 has q = 7, folded to 5, and v = 6.
    const int v = row + (q <= 6 ? q : 12 - q);
    // A second fold at 7 keeps the result within 1 to 7 for rows 1 to 7: row 7, column 13 has v =
    // 13 and gives 1. Row 8 could reach 14 and give 0, so the function is not meant for rows
    // beyond 7.
    return uint8_t(v > 7 ? 14 - v : v);
}

TEST_F(ScreenImages, LogoFieldFollowsItsFormulaAboveAndMirroredBelow)
{
    Draw(Images[2]);
    for (int row = 1; row <= 7; ++row)
        for (int x = 1; x <= 80; ++x) {
            // Every cell of the field is a full block, DBh, so the foreground colour alone makes
            // the pattern.
            EXPECT_EQ(CellAt(x, row), LogoField(row, x) << 8 | 0xDB) << "column " << x << ", row " << row;
            // Row 1 is paired with row 24 and row 7 with row 18.
            EXPECT_EQ(CellAt(x, 25 - row), CellAt(x, row)) << "row " << 25 - row << " mirrors row " << row;
        }
    // Fixed values beside the formula, so that a mistake in LogoField cannot hide behind an image
    // that shares it.
    EXPECT_EQ(AttributeAt(1, 1), 1);
    EXPECT_EQ(AttributeAt(13, 1), 7);
    EXPECT_EQ(AttributeAt(7, 4), 7);
}

TEST_F(ScreenImages, LogoRulesRunThroughTheGreys)
{
    Draw(Images[2]);
    // The run ends in 6, 6 and is not the same backwards, so the direction of each rule matters.
    const std::vector<uint8_t> run = {7, 6, 5, 4, 3, 2, 1, 2, 3, 4, 5, 6, 7, 6,
                                      5, 4, 3, 2, 1, 2, 3, 4, 5, 6, 7, 6, 6};
    for (int i = 0; i < 27; ++i) {
        EXPECT_EQ(AttributeAt(16 + i, 11), run[std::size_t(i)]) << "row 11, column " << 16 + i;
        // Row 17 holds the run from right to left: column 42 takes the last value, 6, and column
        // 68 the first, 7.
        EXPECT_EQ(AttributeAt(42 + i, 17), run[std::size_t(26 - i)]) << "row 17, column " << 42 + i;
        for (int row : {11, 17}) {
            const uint8_t c = CharacterAt((row == 11 ? 16 : 42) + i, row);
            EXPECT_TRUE(c >= 0xB3 && c <= 0xDA) << "a line character, row " << row;
        }
    }
}

TEST_F(ScreenImages, LogoLettersAreRedAndItsTextGreen)
{
    Draw(Images[2]);
    // The same 27 columns per rule as in LogoRulesRunThroughTheGreys. They are left out below
    // because their colours are neither red nor green.
    auto isRule = [](int x, int row) { return (row == 11 && x >= 16 && x <= 42) || (row == 17 && x >= 42 && x <= 68); };
    // Shades count as blocks here, unlike in the editor's test, because the lettering may use
    // both.
    auto isBlock = [](uint8_t c) { return (c >= 0xB0 && c <= 0xB2) || (c >= 0xDB && c <= 0xDF); };
    int red = 0, green = 0;
    for (int row = 1; row <= 24; ++row)
        for (int x = 1; x <= 80; ++x) {
            const uint8_t a = AttributeAt(x, row), c = CharacterAt(x, row);
            // The mask takes in the blink bit as well as the background.
            EXPECT_EQ(a & 0xF0, 0) << "background 0, column " << x << ", row " << row;
            EXPECT_NE(a & 0x0F, 0) << "a foreground the show animates, column " << x << ", row " << row;
            // Skips blanks, the two halves of the field and the rules, all of which have had their
            // attribute checked above. What is left must be lettering or text.
            if (c == ' ' || row <= 7 || row >= 18 || isRule(x, row))
                continue;
            if (isBlock(c)) {
                EXPECT_TRUE(row >= 10 && row <= 16 && a >= 8 && a <= 11) << "red lettering, column " << x << ", row " << row;
                ++red;
            } else {
                // Rows 11 and 16 are allowed for both kinds, so there the character decides which
                // colours apply.
                EXPECT_TRUE((row == 8 || row == 11 || row == 16 || row == 17) && a >= 12 && a <= 15)
                    << "green text, column " << x << ", row " << row;
                ++green;
            }
        }
    // Without these counts an image with no lettering or no text would pass, since the loop would
    // have nothing to check.
    EXPECT_GT(red, 0);
    EXPECT_GT(green, 0);
    for (int row = 10; row <= 16; ++row) {
        int cells = 0;
        // The condition adds 1 for each block cell with attribute 11; every row of the lettering
        // needs at least one.
        for (int x = 1; x <= 80; ++x)
            cells += isBlock(CharacterAt(x, row)) && AttributeAt(x, row) == 11;
        EXPECT_GT(cells, 0) << "lettering on row " << row;
    }
    // The animation pulses all four reds: each shades some of the lettering.
    for (uint8_t red = 8; red <= 11; ++red) {
        // Counted over all seven rows together, so a red may be absent from single rows.
        int cells = 0;
        for (int row = 10; row <= 16; ++row)
            for (int x = 1; x <= 80; ++x)
                cells += isBlock(CharacterAt(x, row)) && AttributeAt(x, row) == red;
        EXPECT_GT(cells, 0) << "no lettering in red " << int(red);
    }
}

}  // namespace

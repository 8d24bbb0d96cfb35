// The encoder of crunched screens and the reader of image sources: what they
// produce decodes back to exactly the cells they were given.
#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/crunch/crunch.h"
#include "screens/expand_screen.h"
#include "tools/crunch/image_source.h"
#include "platform/sim/pc_test.h"
#include "platform/vga_registers.h"

namespace {

// Fills the page before decoding, so a cell the decoder skips stays recognisable. The random
// screens use only the attributes 0x00, 0x4B, 0x96 and 0xE1, so none of their cells can equal this
// value.
constexpr uint16_t Untouched = 0x5A01;

ImageRow Cells(const std::string& text, uint8_t attribute)
{
    ImageRow row;
    for (char c : text)
        row.push_back({uint8_t(c), attribute});
    return row;
}

// In the expected streams, 0 to 15 set the foreground, 16 to 23 the background, 27 flips blink and
// 24 ends a row. 25 starts a run of blanks and 26 a run of the character that follows its count;
// both counts are one less than the length.
struct EncoderCase {
    const char* Name;
    std::vector<ImageRow> Rows;
    std::vector<uint8_t> Stream;
};

// A run of blanks costs two bytes and any other run three, so they pay off from three and four
// cells on. Codes below 32 would be read as commands, so even a single one goes in a run: 26, 0,
// 1. For attributes, 0x1E gives 14 and 17, the step to 0x14 only 4, to 0x24 only 18, and to 0xA4
// and back one 27 each.
const EncoderCase EncoderCases[] = {
    {"opens with the first cell's colours", {Cells("ab", 0x07)}, {7, 16, 'a', 'b', 24}},
    {"colour bytes only where the attribute changes",
     {{{'a', 0x1E}, {'b', 0x1E}, {'c', 0x14}, {'d', 0x24}, {'e', 0xA4}, {'f', 0x24}}},
     {14, 17, 'a', 'b', 4, 'c', 18, 'd', 27, 'e', 27, 'f', 24}},
    {"the attribute carries over rows", {Cells("a", 0x07), Cells("b", 0x07)}, {7, 16, 'a', 24, 'b', 24}},
    {"two blanks stay characters, three make a run", {Cells("a  b   c", 0x07)}, {7, 16, 'a', ' ', ' ', 'b', 25, 2, 'c', 24}},
    {"three equal characters stay characters, four make a run", {Cells("xxx-yyyy", 0x07)}, {7, 16, 'x', 'x', 'x', '-', 26, 3, 'y', 24}},
    {"codes below 32 always go in a run", {{{1, 0x07}, {24, 0x07}, {24, 0x07}}}, {7, 16, 26, 0, 1, 26, 1, 24, 24}},
    {"a full row of blanks", {ImageRow(80, {' ', 0x70})}, {0, 23, 25, 79, 24}},
    {"empty rows are new rows", {{}, Cells("a", 0x07), {}, {}}, {24, 7, 16, 'a', 24, 24, 24}},
};

void PrintTo(const EncoderCase& c, std::ostream* out) { *out << c.Name; }

class ScreenEncoder : public ::testing::TestWithParam<EncoderCase> {};

TEST_P(ScreenEncoder, GivesTheShortestStream)
{
    EXPECT_EQ(CrunchScreen(GetParam().Rows), GetParam().Stream);
}

INSTANTIATE_TEST_SUITE_P(Rows, ScreenEncoder, ::testing::ValuesIn(EncoderCases),
                         [](const ::testing::TestParamInfo<EncoderCase>& info) {
                             std::string name;
                             // GoogleTest allows only letters, digits and underscores in test
                             // names, so the spaces and commas are replaced. Two names that differ
                             // only in such characters would collide.
                             for (const char* p = info.param.Name; *p; ++p)
                                 name += std::isalnum(uint8_t(*p)) ? *p : '_';
                             return name;
                         });

TEST(ScreenEncoderLimits, RefusesRowsThePageCannotHold)
{
    EXPECT_THROW(CrunchScreen({ImageRow(81)}), std::invalid_argument);
    std::vector<ImageRow> rows(26);
    // A 26th row is refused only when it has cells; once emptied, it is accepted.
    rows[25] = Cells("a", 7);
    EXPECT_THROW(CrunchScreen(rows), std::invalid_argument);
    rows[25].clear();
    EXPECT_NO_THROW(CrunchScreen(rows));
}

class ScreenRoundTrip : public sim::PcTest {
protected:
    // Decodes a stream onto a page of untouched cells and checks that it
    // holds the rows' cells and nothing else.
    void ExpectDecodesTo(const std::vector<uint8_t>& stream, const std::vector<ImageRow>& rows)
    {
        // The length is passed on as 16 bits, so a longer stream would be cut short without
        // notice.
        ASSERT_LE(stream.size(), 0xFFFFu);
        FillWords(TextSegment, 0, Untouched, 0x4000);
        ExpandScreen(stream.data(), FarAddress{TextSegment, 0}, uint16_t(stream.size()));
        // Checks all 16384 words, far beyond the 2000 cells of a screen, so a write past the last
        // row is found too. Cells to the right of a row's end must also be untouched: the decoder
        // may not pad rows.
        for (int i = 0; i < 0x4000; ++i) {
            const std::size_t row = std::size_t(i / 80), column = std::size_t(i % 80);
            uint16_t expected = Untouched;
            if (row < rows.size() && column < rows[row].size())
                expected = uint16_t(rows[row][column].Attribute << 8 | rows[row][column].Character);
            ASSERT_EQ(PeekWord(TextSegment, uint16_t(i * 2)), expected)
                << "column " << column + 1 << ", row " << row + 1;
        }
    }
};

TEST_F(ScreenRoundTrip, RandomScreensComeBackCellForCell)
{
    // The fixed seed gives the same screens in every run, so a failure can be repeated.
    std::mt19937 random(20261222);
    for (int screen = 0; screen < 200; ++screen) {
        // Gives 0 to 25 rows of 0 to 80 cells, so empty screens, empty rows and full rows can all
        // occur.
        std::vector<ImageRow> rows(std::size_t(random() % 26));
        for (ImageRow& row : rows) {
            row.resize(random() % 81);
            // Few distinct cells, so that runs of every length turn up.
            const uint8_t characters[] = {' ', ' ', 0, 1, 24, 25, 26, 27, 31, 'x', 219, 255};
            // The first cell is always a new one, which keeps the look back at the cell before
            // inside the row. Later cells repeat that one two times in three, which builds the
            // runs.
            for (ScreenCell& cell : row)
                if (&cell == &row.front() || random() % 3 == 0)
                    cell = {characters[random() % std::size(characters)], uint8_t(random() % 4 * 0x4B)};
                else
                    cell = (&cell)[-1];
        }
        ExpectDecodesTo(CrunchScreen(rows), rows);
    }
}

TEST_F(ScreenRoundTrip, ImageSourcesComeBackCellForCell)
{
    for (const char* name : {"title", "editor", "logo"}) {
        // Adds the image's name to failure messages, which otherwise give only a column and row.
        SCOPED_TRACE(name);
        const auto rows = ReadImageSource(std::string(IMAGE_SOURCE_DIR) + "/" + name + ".txt");
        ExpectDecodesTo(CrunchScreen(rows), rows);
    }
}

TEST(ImageSource, LayersMakeCellsAndOpenColoursCarryOver)
{
    const auto rows = ParseImageSource(
        "An image.\n"
        ":: rows 4\n"
        ":: text\n"
        "A \u2588B\n"
        "\n"
        "  \u2592\n"
        ":: foreground\n"
        "1 2F\n"
        "\n"
        "..3\n"
        ":: background\n"
        "  .7\n"
        "\n"
        "000\n",
        "test");
    ASSERT_EQ(rows.size(), 4u);
    // The blank has no foreground digit and keeps the 1 of the 'A'. Columns count characters, not
    // bytes: the full block takes three bytes in the source, yet 'B' is in column 4 and gets F and
    // 7.
    const ImageRow first = {{'A', 0x01}, {' ', 0x01}, {219, 0x02}, {'B', 0x7F}};
    // The two open foregrounds take the F of the 'B' in row 1, carried across the empty row
    // between.
    const ImageRow third = {{' ', 0x0F}, {' ', 0x0F}, {177, 0x03}};
    EXPECT_EQ(rows[0], first);
    EXPECT_TRUE(rows[1].empty());
    EXPECT_EQ(rows[2], third);
    EXPECT_TRUE(rows[3].empty());
}

TEST(ImageSource, NamesTheCellOfAFault)
{
    // Returns the message as text, so a source that is wrongly accepted shows up as "no fault" in
    // the comparison.
    auto fault = [](const std::string& source) {
        try {
            ParseImageSource(source, "img");
        } catch (const std::runtime_error& e) {
            return std::string(e.what());
        }
        return std::string("no fault");
    };
    // Both characters lack a foreground; the first one is reported.
    EXPECT_EQ(fault(":: text\nab\n"), "img: row 1, column 1: a visible character needs a foreground");
    EXPECT_EQ(fault(":: text\nab\n:: foreground\n7x\n"), "img: row 1, column 2: foreground is not a hex digit");
    EXPECT_EQ(fault(":: text\na\n:: foreground\n7\n:: background\n.\n"),
              "img: row 1, column 1: only a full block may leave its background open");
    EXPECT_EQ(fault(":: text\n\u20AC\n:: foreground\n7\n"), "img: row 1, column 1: no code page 437 character for U+20AC");
}

}  // namespace

// Screenshots of a snapshot: cell colours through the palette registers and
// the DAC, 9-dot and 8-dot cells, and the PNG file.
#include <gtest/gtest.h>

#include <png.h>

#include <filesystem>
#include <unistd.h>

#include "tools/screenshot/screenshot.h"

namespace {

// The six-bit DAC levels are widened over the full eight-bit range: 63 gives FFh, 32 gives 82h and
// 21 gives 55h. A plain shift left by two would give FCh, 80h and 54h and fail.
constexpr uint32_t Orange = 0xFF8200;    // DAC 63, 32, 0
constexpr uint32_t DarkBlue = 0x000055;  // DAC 0, 0, 21

Snapshot TestScreen()
{
    Snapshot s;
    // Attribute 1Eh has foreground 14 and background 1, so its colours must come from DAC entries
    // 2Eh and 21h. A renderer that skipped the palette registers would look at entries 14 and 1,
    // which are not filled here.
    for (int k = 0; k < 16; ++k)
        s.PaletteRegisters[std::size_t(k)] = uint8_t(0x20 + k);  // no attribute maps to its own number
    const uint8_t orange[] = {63, 32, 0}, blue[] = {0, 0, 21};
    std::copy(orange, orange + 3, &s.Dac[0x2E * 3]);
    std::copy(blue, blue + 3, &s.Dac[0x21 * 3]);
    // Each character has 32 bytes in the font, so this index is the top line of its glyph.
    s.Font['A' * 32] = 0x81;   // first line: leftmost and rightmost dot
    s.Font[0xC4 * 32] = 0x01;  // first line: rightmost dot only
    for (int x = 1; x <= 80; ++x)
        for (int row = 1; row <= 25; ++row) {
            s.Text[std::size_t(((row - 1) * 80 + x - 1) * 2)] = ' ';
            s.Text[std::size_t(((row - 1) * 80 + x - 1) * 2 + 1)] = 0x1E;
        }
    s.Text[0] = 'A';
    s.Text[2] = 0xC4;
    s.Text[4] = 'A';
    // If bit 7 counted as background intensity, the background would be 9 and its colour DAC entry
    // 29h, not entry 21h.
    s.Text[5] = 0x9E;  // bit 7 set
    return s;
}

TEST(Screenshot, NineDotCellsRepeatTheEighthDotOnlyForLineCharacters)
{
    const Screenshot shot = RenderScreen(TestScreen(), CellWidth::NineDots);
    ASSERT_EQ(shot.Width, 720);
    ASSERT_EQ(shot.Height, 400);
    EXPECT_EQ(shot.Pixel(0, 0), Orange);
    EXPECT_EQ(shot.Pixel(1, 0), DarkBlue);
    EXPECT_EQ(shot.Pixel(7, 0), Orange);
    EXPECT_EQ(shot.Pixel(8, 0), DarkBlue) << "A's ninth dot is background";
    EXPECT_EQ(shot.Pixel(9 + 7, 0), Orange);
    EXPECT_EQ(shot.Pixel(9 + 8, 0), Orange) << "C4h's ninth dot repeats the eighth";
    EXPECT_EQ(shot.Pixel(0, 1), DarkBlue);
    // Dot 18 is the first dot of the third cell: two cells of nine dots lie before it.
    EXPECT_EQ(shot.Pixel(18, 0), Orange) << "bit 7 changes nothing";
    EXPECT_EQ(shot.Pixel(18 + 1, 0), DarkBlue) << "bit 7 does not brighten the background";
    EXPECT_EQ(shot.Pixel(719, 399), DarkBlue);
}

TEST(Screenshot, EightDotCellsAreNarrower)
{
    const Screenshot shot = RenderScreen(TestScreen(), CellWidth::EightDots);
    ASSERT_EQ(shot.Width, 640);
    ASSERT_EQ(shot.Height, 400);
    EXPECT_EQ(shot.Pixel(7, 0), Orange);
    EXPECT_EQ(shot.Pixel(8, 0), DarkBlue) << "C4h starts at dot 8";
    EXPECT_EQ(shot.Pixel(15, 0), Orange);
    EXPECT_EQ(shot.Pixel(16, 0), Orange) << "the third cell's first dot";
}

TEST(Screenshot, PngHoldsThePixels)
{
    const Screenshot shot = RenderScreen(TestScreen(), CellWidth::NineDots);
    const auto path = std::filesystem::temp_directory_path() / ("screenshot-" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(WritePng(shot, path.string()));

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str())) << image.message;
    // The format has to be set between the two read calls, because PNG_IMAGE_SIZE and the
    // finishing read both depend on it.
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) << image.message;
    // The file goes before the comparisons, so a mismatch leaves nothing in the temporary folder.
    std::filesystem::remove(path);
    EXPECT_EQ(image.width, 720u);
    EXPECT_EQ(image.height, 400u);
    EXPECT_EQ(pixels, shot.Rgb);

    EXPECT_FALSE(WritePng(shot, "/nonexistent-folder/shot.png"));
}

}  // namespace

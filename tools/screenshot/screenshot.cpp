/*
 * Turns the text page, font and colours of a snapshot into RGB pixels, then encodes such pixels as
 * PNG. RenderScreen resolves each cell's two colours once and walks its glyph bits, filling rows
 * from the top without padding, which is the layout WritePng relies on when it passes libpng one
 * row at a time.
 */
#include "tools/screenshot/screenshot.h"

#include <png.h>

#include <cstdio>
#include <memory>

namespace {

constexpr int Columns = 80;
constexpr int Rows = 25;
constexpr int ScanLines = 16;      // lines of a character cell in mode 3
constexpr int FontSlotBytes = 32;  // plane 2 keeps 32 bytes for every character

struct Rgb {
    uint8_t Red, Green, Blue;
};

uint8_t Scale6To8(uint8_t value)
{
    // Adding 31, half the divisor, rounds to nearest: 32 gives 8191 / 63 = 130, where plain
    // truncation gives 129; 63 gives exactly 255.
    return uint8_t(((value & 0x3F) * 255 + 31) / 63);
}

Rgb ColourOf(const Snapshot& snapshot, uint8_t attributeColour)
{
    // A register byte of 255 gives offset 765, so the three components always end within the 768
    // bytes.
    const uint8_t* entry = &snapshot.Dac[std::size_t(snapshot.PaletteRegisters[attributeColour]) * 3];
    return {Scale6To8(entry[0]), Scale6To8(entry[1]), Scale6To8(entry[2])};
}

// The line-drawing codes, whose ninth dot continues the eighth so that
// horizontal lines and blocks join from one cell to the next.
bool RepeatsEighthDot(uint8_t code)
{
    return code >= 0xC0 && code <= 0xDF;
}

}  // namespace

Screenshot RenderScreen(const Snapshot& snapshot, CellWidth width)
{
    const int dots = width == CellWidth::NineDots ? 9 : 8;
    Screenshot shot;
    shot.Width = Columns * dots;
    shot.Height = Rows * ScanLines;
    shot.Rgb.resize(std::size_t(shot.Width) * shot.Height * 3);
    for (int row = 1; row <= Rows; ++row)
        for (int column = 1; column <= Columns; ++column) {
            const uint8_t code = snapshot.Character(column, row);
            const uint8_t attribute = snapshot.Attribute(column, row);
            const Rgb fore = ColourOf(snapshot, attribute & 0x0F);
            const Rgb back = ColourOf(snapshot, (attribute >> 4) & 0x07);
            for (int line = 0; line < ScanLines; ++line) {
                // Only the first 16 bytes of the 32-byte slot are drawn.
                const uint8_t bits = snapshot.Font[std::size_t(code) * FontSlotBytes + line];
                for (int dot = 0; dot < dots; ++dot) {
                    // Bit 7 is the leftmost dot. Dot 8 has no bit of its own, and testing dot < 8
                    // first keeps the shift from going negative.
                    const bool lit = dot < 8 ? (bits >> (7 - dot)) & 1 : RepeatsEighthDot(code) && (bits & 1);
                    const Rgb c = lit ? fore : back;
                    // Columns and rows count from 1, pixels from 0: column 80, dot 8 lands on x =
                    // 719.
                    const int x = (column - 1) * dots + dot;
                    const int y = (row - 1) * ScanLines + line;
                    uint8_t* p = &shot.Rgb[(std::size_t(y) * shot.Width + x) * 3];
                    p[0] = c.Red;
                    p[1] = c.Green;
                    p[2] = c.Blue;
                }
            }
        }
    return shot;
}

bool WritePng(const Screenshot& shot, const std::string& path)
{
    // Closes the file on every return, as libpng leaves that to the caller.
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // With no error handler installed, a libpng failure in the calls below jumps back here with a
    // non-zero value.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, png_uint_32(shot.Width), png_uint_32(shot.Height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < shot.Height; ++y)
        png_write_row(png, const_cast<png_bytep>(&shot.Rgb[std::size_t(y) * shot.Width * 3]));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Output may still sit in the stdio buffer, so a full disk can first show here.
    return std::fflush(file.get()) == 0;
}

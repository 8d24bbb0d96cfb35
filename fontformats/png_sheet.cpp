// The font as a picture: 16 rows of 16 cells of 8 x 16 pixels, code 0 at the
// top left and the codes row by row, each pixel of a glyph a square of scale
// x scale pixels. Written white on black; read back from any two colours, the
// lighter being the glyph, so that a sheet edited in a paint program and saved
// in any PNG colour type comes back byte for byte.
#include <png.h>
#include <zlib.h>

#include <array>
#include <string_view>

#include "fontformats/font_formats.h"

namespace fonts {

namespace {

constexpr int SheetColumns = 16;
constexpr int SheetWidth = SheetColumns * CellWidth;                // 128
constexpr int SheetHeight = CodeCount / SheetColumns * CellHeight;  // 256
constexpr int MaxScale = 32;

using Rgba = std::array<uint8_t, 4>;

uint32_t Big32(std::span<const uint8_t> bytes, size_t at)
{
    return uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 | uint32_t(bytes[at + 2]) << 8 | bytes[at + 3];
}

// The bytes that the picture's rows take once inflated, as its header (IHDR,
// the first chunk, which libpng has checked) describes them: a filter byte
// and the packed pixels of each row, of each of Adam7's seven passes when
// the picture is interlaced.
uint64_t InflatedSize(std::span<const uint8_t> bytes)
{
    uint64_t width = Big32(bytes, 16), height = Big32(bytes, 20);
    unsigned depth = bytes[24], colourType = bytes[25];
    unsigned channels = colourType == 2 ? 3 : colourType == 4 ? 2
                                          : colourType == 6   ? 4
                                                              : 1;
    uint64_t bitsPerPixel = depth * channels;
    auto rows = [&](uint64_t passWidth, uint64_t passHeight) {
        return passWidth == 0 ? 0 : passHeight * (1 + (passWidth * bitsPerPixel + 7) / 8);
    };
    if (bytes[28] == 0)
        return rows(width, height);
    constexpr int X0[] = {0, 4, 0, 2, 0, 1, 0}, Dx[] = {8, 8, 4, 4, 2, 2, 1};
    constexpr int Y0[] = {0, 0, 4, 0, 2, 0, 1}, Dy[] = {8, 8, 8, 4, 4, 2, 2};
    uint64_t size = 0;
    for (int pass = 0; pass < 7; ++pass)
        size += rows(width > uint64_t(X0[pass]) ? (width - X0[pass] + Dx[pass] - 1) / Dx[pass] : 0,
                     height > uint64_t(Y0[pass]) ? (height - Y0[pass] + Dy[pass] - 1) / Dy[pass] : 0);
    return size;
}

// libpng inflates all of the image data, even what follows the last row, so
// that a small file of a few megabytes that inflates to gigabytes keeps it
// busy for minutes. The data is inflated here first, into nothing, and the
// file refused as soon as it passes what the picture needs; damage is left
// to libpng to tell.
void CheckInflatedSize(std::span<const uint8_t> bytes, const png_image& image)
{
    const uint64_t needed = InflatedSize(bytes);
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        throw FontError("cannot inflate the PNG data (no memory)");
    uint64_t inflated = 0;
    bool ended = false;
    for (size_t at = 8; !ended && at + 12 <= bytes.size();) {
        uint32_t length = Big32(bytes, at);
        if (length > bytes.size() - at - 12)
            break;
        std::string_view type(reinterpret_cast<const char*>(&bytes[at + 4]), 4);
        ended = type == "IEND";
        if (type == "IDAT") {
            stream.next_in = const_cast<uint8_t*>(&bytes[at + 8]);
            stream.avail_in = length;
            while (!ended && stream.avail_in > 0) {
                uint8_t scratch[16384];
                stream.next_out = scratch;
                stream.avail_out = sizeof scratch;
                int status = inflate(&stream, Z_NO_FLUSH);
                inflated += sizeof scratch - stream.avail_out;
                ended = status != Z_OK;
                if (inflated > needed) {
                    inflateEnd(&stream);
                    throw FontError("the PNG data inflates to more than the " + std::to_string(needed) +
                                    " bytes that its " + std::to_string(image.width) + " x " +
                                    std::to_string(image.height) + " picture needs");
                }
            }
        }
        at += 12 + size_t(length);
    }
    inflateEnd(&stream);
}

// Light as the eye sees it, and nothing where the pixel is transparent.
long Lightness(const Rgba& colour)
{
    return (299L * colour[0] + 587L * colour[1] + 114L * colour[2]) * colour[3];
}

}  // namespace

FontSet ReadPngSheet(std::span<const uint8_t> bytes)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        throw FontError(std::string("not a readable PNG (") + image.message + ")");
    int scale = int(image.width / SheetWidth);
    if (image.width % SheetWidth != 0 || image.height % SheetHeight != 0 || scale == 0 ||
        image.height / SheetHeight != image.width / SheetWidth || scale > MaxScale) {
        std::string size = std::to_string(image.width) + " x " + std::to_string(image.height);
        png_image_free(&image);
        throw FontError("a " + size + " picture; a glyph sheet is 128 x 256 pixels, or a whole multiple of that up to " +
                        std::to_string(MaxScale) + " times");
    }
    try {
        CheckInflatedSize(bytes, image);
    } catch (const FontError&) {
        png_image_free(&image);
        throw;
    }
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr))
        throw FontError(std::string("the PNG data is damaged (") + image.message + ")");

    auto pixel = [&](size_t x, size_t y) {
        const uint8_t* p = &pixels[(y * image.width + x) * 4];
        return Rgba{p[0], p[1], p[2], p[3]};
    };
    std::vector<Rgba> colours = {pixel(0, 0)};
    for (size_t y = 0; y < image.height; ++y)
        for (size_t x = 0; x < image.width; ++x) {
            Rgba colour = pixel(x, y);
            if (colour == colours[0] || (colours.size() == 2 && colour == colours[1]))
                continue;
            if (colours.size() == 2)
                throw FontError("more than two colours; a glyph sheet has a background and a glyph colour");
            colours.push_back(colour);
        }
    Rgba glyphColour = colours.size() == 2 && Lightness(colours[1]) > Lightness(colours[0]) ? colours[1] : colours[0];
    // A sheet of one colour is all background when that colour is dark.
    bool glyphsShow = colours.size() == 2 || Lightness(glyphColour) > Lightness({128, 128, 128, 255});

    FontSet font;
    for (int code = 0; code < CodeCount; ++code) {
        size_t left = size_t(code % SheetColumns * CellWidth * scale);
        size_t top = size_t(code / SheetColumns * CellHeight * scale);
        for (int row = 0; row < CellHeight; ++row) {
            uint8_t line = 0;
            for (int column = 0; column < CellWidth; ++column) {
                size_t x0 = left + size_t(column * scale), y0 = top + size_t(row * scale);
                Rgba colour = pixel(x0, y0);
                for (int dy = 0; dy < scale; ++dy)
                    for (int dx = 0; dx < scale; ++dx)
                        if (pixel(x0 + size_t(dx), y0 + size_t(dy)) != colour)
                            throw FontError("pixel " + std::to_string(column + 1) + ", " + std::to_string(row + 1) +
                                            " of code " + std::to_string(code) + " is not one colour in its " +
                                            std::to_string(scale) + " x " + std::to_string(scale) + " square");
                if (glyphsShow && colour == glyphColour)
                    line |= uint8_t(0x80 >> column);
            }
            font.glyphs[size_t(code)][size_t(row)] = line;
        }
        font.present.set(size_t(code));
    }
    return font;
}

std::vector<uint8_t> WritePngSheet(const FontSet& font, int scale)
{
    if (scale < 1 || scale > MaxScale)
        throw FontError("scale " + std::to_string(scale) + "; it is 1 to " + std::to_string(MaxScale));
    size_t width = size_t(SheetWidth * scale), height = size_t(SheetHeight * scale);
    std::vector<uint8_t> pixels(width * height);
    for (size_t y = 0; y < height; ++y)
        for (size_t x = 0; x < width; ++x) {
            size_t column = x / size_t(scale), row = y / size_t(scale);
            size_t code = row / CellHeight * SheetColumns + column / CellWidth;
            bool set = font.glyphs[code][row % CellHeight] & (0x80 >> (column % CellWidth));
            pixels[y * width + x] = set ? 255 : 0;
        }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = PNG_FORMAT_GRAY;
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr))
        throw FontError(std::string("cannot make the PNG (") + image.message + ")");
    std::vector<uint8_t> bytes(size);
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.data(), 0, nullptr))
        throw FontError(std::string("cannot make the PNG (") + image.message + ")");
    bytes.resize(size);
    return bytes;
}

}  // namespace fonts

/*
 * Reads and writes 8-bit RGB PNGs through libpng's simplified API and compares pictures in two
 * ways. SameScreen compares exact bytes and forgives differences only where either picture blinks.
 * ComparePictures works on DAC colours and counts the differing pixels, and Describe turns its
 * result into a message.
 */
#include "tests/e2e/picture.h"

#include <png.h>

#include <cstring>

std::optional<Picture> ReadPng(const std::string& path)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return std::nullopt;
    // Set between the two read calls: libpng then converts any PNG to three bytes a pixel, and
    // PNG_IMAGE_SIZE below depends on it.
    image.format = PNG_FORMAT_RGB;
    Picture picture;
    picture.Width = int(image.width);
    picture.Height = int(image.height);
    picture.Path = path;
    picture.Rgb.resize(PNG_IMAGE_SIZE(image));
    // Stride 0 means rows without padding, as the (y * Width + x) * 3 indexing needs.
    if (!png_image_finish_read(&image, nullptr, picture.Rgb.data(), 0, nullptr)) {
        png_image_free(&image);
        return std::nullopt;
    }
    return picture;
}

bool WritePng(const Picture& picture, const std::string& path)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(picture.Width);
    image.height = png_uint_32(picture.Height);
    image.format = PNG_FORMAT_RGB;
    // libpng takes the size from the header fields, so Rgb must hold Width * Height * 3 bytes.
    return png_image_write_to_file(&image, path.c_str(), 0, picture.Rgb.data(), 0, nullptr) != 0;
}

bool Picture::SameScreen(const Picture& other) const
{
    if (Width != other.Width || Height != other.Height)
        return false;
    if (Blinking.empty() && other.Blinking.empty())
        return Rgb == other.Rgb;
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            size_t at = (size_t(y) * Width + x) * 3;
            if (Rgb[at] == other.Rgb[at] && Rgb[at + 1] == other.Rgb[at + 1] && Rgb[at + 2] == other.Rgb[at + 2])
                continue;
            bool blinks = false;
            // A mask of either picture excuses the pixel, as the cursor may show in just one of
            // them.
            for (const auto* masks : {&Blinking, &other.Blinking})
                for (const auto& m : *masks)
                    blinks = blinks || m.Contains(x, y);
            if (!blinks)
                return false;
        }
    return true;
}

std::string PictureDifference::Describe() const
{
    if (Pixels == 0)
        return "no pixel differs";
    // With CellDots 9, x 100 and y 35 give column 100 / 9 + 1 = 12 and row 35 / 16 + 1 = 3.
    return std::to_string(Pixels) + " pixels differ, the first at x " + std::to_string(FirstX) + ", y " +
           std::to_string(FirstY) + " (character column " + std::to_string(FirstX / CellDots + 1) + ", row " +
           std::to_string(FirstY / 16 + 1) + ")";
}

PictureDifference ComparePictures(const Picture& expected, const Picture& actual, const std::vector<PixelMask>& masks)
{
    PictureDifference difference;
    if (expected.Width != actual.Width || expected.Height != actual.Height) {
        // The larger area counts: 720x400 against 640x400 gives 288000.
        difference.Pixels = long(std::max(expected.Width * expected.Height, actual.Width * actual.Height));
        difference.FirstX = difference.FirstY = 0;
        return difference;
    }
    // 720 pixels across make cells 9 wide, 640 make 8.
    difference.CellDots = expected.Width / 80;
    for (int y = 0; y < expected.Height; ++y)
        for (int x = 0; x < expected.Width; ++x) {
            bool masked = false;
            for (const auto& m : masks)
                masked = masked || m.Contains(x, y);
            if (masked || DacColour(expected, x, y) == DacColour(actual, x, y))
                continue;
            // True only for the first difference, which the row-by-row scan makes the topmost,
            // then leftmost.
            if (difference.Pixels++ == 0) {
                difference.FirstX = x;
                difference.FirstY = y;
            }
        }
    return difference;
}

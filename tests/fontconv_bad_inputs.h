// The files that the converter refuses, as a table that the command line's
// tests and those of the browser build share: each file, and the words of
// the one line that its refusal must hold; with the edits that make them.
#pragma once

#include <gtest/gtest.h>

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fontformats/font_formats.h"
#include "tests/fontconv_test_font.h"

namespace fonts {

// Makes font files that are wrong in one chosen way, mostly by writing a good file from the test
// font and then cutting, patching or replacing a small part of it. BadInputs gathers them in a
// table together with the words expected in each refusal. The edits work on copies, so one good
// file serves several rows. Some helpers hold expectations of their own, so they have to be called
// within a running test.
inline std::vector<uint8_t> Cut(std::vector<uint8_t> bytes, size_t size)
{
    bytes.resize(size);
    return bytes;
}

// Overwrites in place and keeps the size; the patch has to end within the file, as nothing here
// checks it.
inline std::vector<uint8_t> Patched(std::vector<uint8_t> bytes, size_t at, std::vector<uint8_t> with)
{
    std::copy(with.begin(), with.end(), bytes.begin() + long(at));
    return bytes;
}

// Changes the first occurrence only, and the size may change with it. A missing text is reported,
// and then replace throws std::out_of_range, so a changed writer cannot quietly turn a bad input
// into a good one.
inline std::vector<uint8_t> Replaced(const std::vector<uint8_t>& bytes, const std::string& from, const std::string& to)
{
    std::string text(bytes.begin(), bytes.end());
    size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
    return std::vector<uint8_t>(text.begin(), text.end());
}

// A grey PNG whose pixel x, y is grey(x, y).
template <typename Grey>
std::vector<uint8_t> GreyPng(png_uint_32 width, png_uint_32 height, Grey grey)
{
    // Rows lie end to end without padding, which is what the row stride of 0 below tells libpng.
    std::vector<uint8_t> pixels(size_t(width) * height);
    for (png_uint_32 y = 0; y < height; ++y)
        for (png_uint_32 x = 0; x < width; ++x)
            pixels[size_t(y) * width + x] = grey(x, y);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = PNG_FORMAT_GRAY;
    png_alloc_size_t size = 0;
    // Without a buffer libpng only works out the size; the second call takes it as the room it has
    // and sets it to the bytes written.
    png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
    std::vector<uint8_t> file(size);
    EXPECT_TRUE(png_image_write_to_memory(&image, file.data(), &size, 0, pixels.data(), 0, nullptr));
    file.resize(size);
    return file;
}

// A 128 x 256 grey PNG whose one IDAT chunk inflates to zeros bytes of
// zeros: a sheet's 33,024 bytes and then much more, which a file a thousand
// times smaller can hold.
inline std::vector<uint8_t> InflatingPng(size_t zeros)
{
    // The worst case for the compressed size; compress2 then sets size to what it used.
    std::vector<uint8_t> data(compressBound(uLong(zeros)));
    uLongf size = uLongf(data.size());
    EXPECT_EQ(compress2(data.data(), &size, std::vector<uint8_t>(zeros).data(), uLong(zeros), 9), Z_OK);
    data.resize(size);
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // Appends a chunk as length, type, body and CRC. The length counts the body alone, while the
    // CRC covers type and body, which is why those two are joined first.
    auto chunk = [&](const char* type, const std::vector<uint8_t>& body) {
        std::vector<uint8_t> typed(type, type + 4);
        typed.insert(typed.end(), body.begin(), body.end());
        uint32_t length = uint32_t(body.size()), crc = uint32_t(crc32(0, typed.data(), uInt(typed.size())));
        // PNG numbers go high byte first: the 13 bytes of IHDR give 0, 0, 0, 13.
        for (int shift = 24; shift >= 0; shift -= 8)
            png.push_back(uint8_t(length >> shift));
        png.insert(png.end(), typed.begin(), typed.end());
        for (int shift = 24; shift >= 0; shift -= 8)
            png.push_back(uint8_t(crc >> shift));
    };
    // The height bytes 0, 0, 1, 0 are 256. A row is a filter byte and 128 pixels, so the picture
    // needs 256 * 129 = 33024 bytes; as zero is a valid filter, only the surplus is wrong.
    chunk("IHDR", {0, 0, 0, 128, 0, 0, 1, 0, 8, 0, 0, 0, 0});  // 8-bit grey, not interlaced
    chunk("IDAT", data);
    chunk("IEND", {});
    return png;
}

// Says what has to stand under the name: a file with the bytes, nothing at all, or a folder. The
// last two leave the bytes empty.
enum class Kind { File,
                  Missing,
                  Folder };

// A bad input: its file, and the words that its one line must hold.
struct BadInput {
    const char* what;
    const char* name;
    std::vector<uint8_t> bytes;
    const char* message;
    Kind kind = Kind::File;
};

inline std::vector<BadInput> BadInputs()
{
    const FontSet font = TestFont();
    const std::vector<uint8_t> psf2 = WritePsf2(font, CodePageNumbered(437)), psf1 = WritePsf1(font, CodePageNumbered(437)), bdf = WriteBdf(font, "Font", CodePageNumbered(437));
    const std::vector<uint8_t> sheet = WritePngSheet(font, 1);
    // The pixel of the unscaled sheet, 16 glyphs to a row: x 13, y 35 falls in glyph 32 + 1 = 33,
    // row 3, bit 0x80 >> 5.
    auto glyphPixel = [&](png_uint_32 x, png_uint_32 y) {
        return uint8_t(font.glyphs[y / 16 * 16 + x / 8][y % 16] & (0x80 >> x % 8) ? 255 : 0);
    };
    // Sizes miss by a single byte where a format fixes them: 3567 for 3568, 4097 for 4096. In the
    // PSF2 rows 32 + 4096 skips the header and 256 glyphs of 16 bytes, to the start of the Unicode
    // table. The three-colour PNG has the greys 0, 100 and 200. In the half-painted sheet the
    // point x 1, y 0 lies in the 2 x 2 square of the first pixel, which the message counts from 1.
    // An IEND chunk takes 12 bytes, so cutting 20 off the sheet also damages the chunk before it.
    return {
        {"editor file too short", "short.fnt", Cut(WriteEditorFile(font), 3567),
         "3567 bytes; a glyphedit font file is exactly 3568"},
        {"raw file too long", "long.f16", std::vector<uint8_t>(4097),
         "4097 bytes; a raw 8x16 font of 256 glyphs is exactly 4096"},
        {"PSF with a bad magic", "bad.psf", Patched(psf2, 0, {'P', 'S'}), "not a PSF font"},
        {"PSF1 of 8x14 cells", "small.psf", Patched(psf1, 3, {14}), "cell height 14"},
        {"PSF2 of 9-pixel cells", "wide.psf", Patched(psf2, 28, {9}), "cell width 9"},
        {"PSF2 of 8x14 cells", "short.psf", Patched(psf2, 24, {14}), "cell height 14"},
        {"PSF cut in the glyphs", "cut.psf", Cut(psf2, 2000), "the glyphs are cut short"},
        {"PSF cut in the table", "cut1.psf", Cut(psf1, psf1.size() - 1), "the Unicode table is cut short"},
        // Code 0's entry, 00 FF, as an overlong NUL; code 1's, U+263A, as the
        // surrogate U+D800.
        {"PSF2 table with an overlong form", "overlong.psf", Patched(psf2, 32 + 4096, {0xC0, 0x80}),
         "the Unicode table holds bytes that are no UTF-8 character"},
        {"PSF2 table with a surrogate", "surrogate.psf", Patched(psf2, 32 + 4096 + 2, {0xED, 0xA0, 0x80}),
         "the Unicode table holds bytes that are no UTF-8 character"},
        {"damaged gzip", "font.psf.gz", Cut(Gzip(psf2), 1000), "gzip data is damaged or cut short"},
        {"PNG of the wrong size", "size.png", GreyPng(128, 255, [](auto, auto) { return 0; }),
         "a 128 x 255 picture; a glyph sheet is 128 x 256 pixels"},
        {"PNG of three colours", "grey.png", GreyPng(128, 256, [](auto x, auto) { return uint8_t(x % 3 * 100); }),
         "more than two colours"},
        {"PNG cut short", "cut.png", Cut(sheet, sheet.size() - 20), "the PNG data is damaged"},
        {"PNG not a PNG", "text.png", {'h', 'i'}, "not a readable PNG"},
        {"PNG whose data inflates past its picture", "bomb.png", InflatingPng(16 << 20),
         "the PNG data inflates to more than the 33024 bytes that its 128 x 256 picture needs"},
        {"scaled sheet with a half-painted pixel", "half.png",
         GreyPng(256, 512, [&](auto x, auto y) { return x == 1 && y == 0 ? uint8_t(255) : glyphPixel(x / 2, y / 2); }),
         "pixel 1, 1 of code 0 is not one colour in its 2 x 2 square"},
        {"BDF glyph out of its box", "box.bdf", Replaced(bdf, "BBX 8 16 0 -4\nBITMAP\n00", "BBX 8 16 1 -4\nBITMAP\n00"),
         "lies outside the font's 8 x 16 box"},
        {"BDF of 8x13 cells", "small.bdf", Replaced(bdf, "FONTBOUNDINGBOX 8 16", "FONTBOUNDINGBOX 8 13"),
         "cell height 13"},
        {"BDF cut short", "cut.bdf", Cut(bdf, bdf.size() / 2), "the file ends inside a glyph"},
        {"BDF with fewer rows than its box", "rows.bdf", Replaced(bdf, "00\nENDCHAR", "ENDCHAR"),
         "fewer bitmap rows than its box"},
        {"Pascal with a value too many", "more.pas", Replaced(WritePascal(font, "F"), "{33} ", "{33} 1,"),
         "3569 values; the array holds 3568"},
        {"Pascal array of another size", "size.pas", Replaced(WritePascal(font, "F"), "3568", "4096"),
         "the array is not [1..3568]"},
        {"C with a value out of range", "big.c", Replaced(WriteCArray(font, "F"), "{0x", "{0x100, 0x"),
         "\"0x100\" is not a byte value 0 to 255"},
        {"text that is no C array", "text.c", {'h', 'i', '\n'}, "no \"=\" of an array's initializer"},
        {"a file that is not there", "missing.fnt", {}, "No such file or directory", Kind::Missing},
        {"a folder", "folder.f16", {}, "Is a directory", Kind::Folder},
    };
}

}  // namespace fonts

// A private folder for a test that runs fontconv and the independent
// programs that check its files, with what each of them printed; files and
// the formats' text as bytes.
#pragma once

#include <gtest/gtest.h>

#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fontformats/font_formats.h"
#include "tests/support/process.h"

namespace fonts {

inline std::vector<uint8_t> Bytes(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

inline std::string Text(const std::vector<uint8_t>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

inline std::string ReadFileText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

inline std::vector<uint8_t> ReadFileBytes(const std::filesystem::path& path)
{
    return Bytes(ReadFileText(path));
}

inline void WriteFileBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
}

// A BDF of one-row glyphs at the given encodings, the row being the
// encoding's low byte; properties and the font name as given.
inline std::vector<uint8_t> Bdf(const std::string& fontName, const std::string& properties, const std::vector<int>& encodings)
{
    std::string text = "STARTFONT 2.1\nFONT " + fontName + "\nSIZE 16 75 75\nFONTBOUNDINGBOX 8 16 0 -4\n";
    if (!properties.empty())
        text += "STARTPROPERTIES 2\n" + properties + "ENDPROPERTIES\n";
    text += "CHARS " + std::to_string(encodings.size()) + "\n";
    for (int encoding : encodings) {
        char row[4];
        std::snprintf(row, sizeof row, "%02X", encoding & 0xFF);
        text += "STARTCHAR c" + std::to_string(encoding) + "\nENCODING " + std::to_string(encoding) +
                "\nBBX 8 1 0 3\nBITMAP\n" + row + "\nENDCHAR\n";
    }
    text += "ENDFONT\n";
    return std::vector<uint8_t>(text.begin(), text.end());
}

inline const std::string Koi8r = "CHARSET_REGISTRY \"KOI8\"\nCHARSET_ENCODING \"R\"\n";

// A PNG file's pixels in a format of libpng's simplified reader
// (PNG_FORMAT_RGB: three bytes a pixel, PNG_FORMAT_GRAY: one), rows from the
// top; none when the file is no PNG.
struct PngPixels {
    png_uint_32 width = 0, height = 0;
    std::vector<uint8_t> bytes;
};

inline PngPixels ReadPngPixels(const std::filesystem::path& path, png_uint_32 format)
{
    std::vector<uint8_t> file = ReadFileBytes(path);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    PngPixels pixels;
    if (!png_image_begin_read_from_memory(&image, file.data(), file.size()))
        return pixels;
    image.format = format;
    pixels.width = image.width;
    pixels.height = image.height;
    pixels.bytes.resize(PNG_IMAGE_SIZE(image));
    EXPECT_TRUE(png_image_finish_read(&image, nullptr, pixels.bytes.data(), 0, nullptr));
    return pixels;
}

class CheckerFolder : public ::testing::Test {
protected:
    CheckerFolder()
    {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = std::filesystem::temp_directory_path() / ("fontconv-check-" + std::to_string(getpid())) /
                 test->name();
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    ~CheckerFolder() override { std::filesystem::remove_all(folder.parent_path()); }

    std::filesystem::path File(const std::string& name) const { return folder / name; }

    // A program's exit status; its standard output in out, its errors in err.
    int Run(const std::vector<std::string>& arguments, std::chrono::seconds timeout = std::chrono::seconds(30))
    {
        std::filesystem::path log = File("run.log"), output = File("run.out");
        std::filesystem::remove(log);
        std::filesystem::remove(output);
        ChildProcess child(arguments, {}, log.string(), -1, output.string());
        EXPECT_TRUE(child.WaitForExit(timeout)) << arguments[0];
        out = ReadFileText(output);
        err = ReadFileText(log);
        return child.ExitStatus();
    }

    // The font through fontconv as a user converts it, from a raw file.
    void ConvertFromRaw(const FontSet& font, const std::string& name, const std::vector<std::string>& options = {})
    {
        WriteFileBytes(File("font.f16"), WriteRaw(font));
        std::vector<std::string> arguments = {FONTCONV_PATH, File("font.f16"), File(name)};
        arguments.insert(arguments.end(), options.begin(), options.end());
        ASSERT_EQ(Run(arguments), 0) << err;
        ASSERT_EQ(err, "");
    }

    std::filesystem::path folder;
    std::string out, err;
};

}  // namespace fonts

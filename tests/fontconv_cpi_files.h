// DOS code-page files made by the tests, in each of their forms, as the
// format's public descriptions lay them out: the MS-DOS/PC-DOS CPI file
// ("FONT"), Windows NT's ("FONT.NT", offsets counted from each entry),
// DR-DOS's ("DRFONT", the glyphs of each height shared by the code pages
// through tables of indexes) and a single code page's entry as console-data's
// .cp files hold it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace fonts {

enum class CpiForm { Dos,
                     WindowsNt,
                     DrDos,
                     OneCodePage };

// One font of a code page: its height, and the rows of its 256 glyphs
// (height bytes each, as the file holds them).
struct CpiFont {
    int height;
    std::vector<uint8_t> rows;
};

struct CpiPage {
    int codePage;
    std::vector<CpiFont> fonts;
    uint16_t device = 1;  // 1 a screen, 2 a printer
};

// 256 glyphs of a height, each row (code * 7 + row * 3 + seed) & 0xFF, so
// that glyphs, heights and code pages tell apart.
inline CpiFont PatternFont(int height, int seed)
{
    CpiFont font{height, {}};
    for (int code = 0; code < 256; ++code)
        for (int row = 0; row < height; ++row)
            font.rows.push_back(uint8_t(code * 7 + row * 3 + seed));
    return font;
}

namespace cpi_detail {

inline void Put16(std::vector<uint8_t>& bytes, size_t value)
{
    bytes.push_back(uint8_t(value));
    bytes.push_back(uint8_t(value >> 8));
}

inline void Put32(std::vector<uint8_t>& bytes, size_t value)
{
    Put16(bytes, value & 0xFFFF);
    Put16(bytes, value >> 16);
}

inline void Set32(std::vector<uint8_t>& bytes, size_t at, size_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + size_t(i)] = uint8_t(value >> (8 * i));
}

}  // namespace cpi_detail

inline std::vector<uint8_t> CpiFile(CpiForm form, const std::vector<CpiPage>& pages)
{
    using namespace cpi_detail;
    std::vector<uint8_t> bytes;
    // DR-DOS: every glyph of a height once, in one bitmap per height.
    std::map<int, std::vector<std::vector<uint8_t>>> shared;
    std::map<int, size_t> sharedOffsetAt;
    if (form != CpiForm::OneCodePage) {
        const char* id = form == CpiForm::Dos         ? "\xFF"
                                                        "FONT   "
                         : form == CpiForm::WindowsNt ? "\xFF"
                                                        "FONT.NT"
                                                      : "\x7F"
                                                        "DRFONT ";
        bytes.insert(bytes.end(), id, id + 8);
        bytes.resize(16, 0);
        Put16(bytes, 1);  // one pointer
        bytes.push_back(1);
        Put32(bytes, 0);  // the font info's offset, set below
        if (form == CpiForm::DrDos) {
            for (const CpiPage& page : pages)
                for (const CpiFont& font : page.fonts)
                    shared[font.height];
            bytes.push_back(uint8_t(shared.size()));
            for (const auto& [height, glyphs] : shared)
                bytes.push_back(uint8_t(height));
            for (const auto& [height, glyphs] : shared) {
                sharedOffsetAt[height] = bytes.size();
                Put32(bytes, 0);
            }
        }
        Set32(bytes, 19, bytes.size());
        Put16(bytes, pages.size());
    }
    for (size_t i = 0; i < pages.size(); ++i) {
        const CpiPage& page = pages[i];
        size_t entry = bytes.size();
        Put16(bytes, 28);
        Put32(bytes, 0);  // the next entry, set below
        Put16(bytes, page.device);
        const char* device = page.device == 1 ? "EGA     " : "4201    ";
        bytes.insert(bytes.end(), device, device + 8);
        Put16(bytes, size_t(page.codePage));
        bytes.resize(bytes.size() + 6, 0);
        Put32(bytes, 0);  // the fonts, set below
        size_t fonts = bytes.size();
        Set32(bytes, entry + 24, form == CpiForm::WindowsNt ? fonts - entry : fonts);
        Put16(bytes, form == CpiForm::DrDos ? 2 : 1);
        Put16(bytes, page.fonts.size());
        Put16(bytes, 0);  // the length, set below
        // DR-DOS: all fonts of a page share one table of indexes, so their
        // glyphs go to the same index in the bitmap of each height.
        size_t base = 0;
        for (const auto& [height, glyphs] : shared)
            base = std::max(base, glyphs.size());
        for (auto& [height, glyphs] : shared)
            glyphs.resize(base, std::vector<uint8_t>(size_t(height)));
        std::vector<uint16_t> indexes;
        for (const CpiFont& font : page.fonts) {
            bytes.push_back(uint8_t(font.height));
            bytes.push_back(8);
            bytes.push_back(0);
            bytes.push_back(0);
            Put16(bytes, 256);
            if (form != CpiForm::DrDos) {
                bytes.insert(bytes.end(), font.rows.begin(), font.rows.end());
                continue;
            }
            indexes.resize(256);
            for (int code = 0; code < 256; ++code) {
                shared[font.height].emplace_back(font.rows.begin() + code * font.height,
                                                 font.rows.begin() + (code + 1) * font.height);
                indexes[size_t(code)] = uint16_t(base + size_t(code));
            }
        }
        for (uint16_t index : indexes)
            Put16(bytes, index);
        bytes[fonts + 4] = uint8_t((bytes.size() - fonts - 6) & 0xFF);
        bytes[fonts + 5] = uint8_t((bytes.size() - fonts - 6) >> 8 & 0xFF);
        if (i + 1 < pages.size())
            Set32(bytes, entry + 2, form == CpiForm::WindowsNt ? bytes.size() - entry : bytes.size());
    }
    for (const auto& [height, glyphs] : shared) {
        Set32(bytes, sharedOffsetAt[height], bytes.size());
        for (const std::vector<uint8_t>& glyph : glyphs)
            bytes.insert(bytes.end(), glyph.begin(), glyph.end());
    }
    return bytes;
}

}  // namespace fonts

// DOS code-page font files, read: the CPI files of MS-DOS and PC-DOS
// ("FONT"), of DR-DOS ("DRFONT") and of Windows NT ("FONT.NT"), and one code
// page's entry cut out of such a file (Debian's console-data .cp files). A
// code page's screen entry holds fonts of several heights; its 8 x 16 font is
// read, in that code page. Every number of the file is checked against its
// length before it is used, so a damaged or hostile file is refused in one
// line.
//
// The file header: a byte (FFh, or 7Fh for DR-DOS), seven letters, 8
// reserved bytes, a word count of pointers, a byte pointer type and the
// dword offset of the font info, a word count of code-page entries. DR-DOS
// puts after the header a byte N, N font heights and N dword offsets of the
// bitmaps that all its code pages share. An entry: word size (1Ch), dword
// offset of the next entry, word device type (1 a screen, 2 a printer), 8
// letters of device name, word code page, 6 reserved bytes, dword offset of
// its fonts; FONT.NT counts both offsets from the entry, the others from the
// file. The fonts: word version, word count, word length, then per font a
// byte height, a byte width, two bytes of aspect and a word count of
// characters, followed by its bitmaps (height bytes a character) or, in a
// DR-DOS file, by none: after the fonts' headers comes one table of 256 word
// indexes into the shared bitmaps of each height.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "fontformats/font_formats.h"

namespace fonts {

namespace {

enum class Form { Dos,
                  WindowsNt,
                  DrDos,
                  OneCodePage };

constexpr size_t FileHeaderBytes = 23;
constexpr size_t EntryBytes = 28;
constexpr uint16_t ScreenDevice = 1;

// The file's bytes, each read checked against the end.
class CpiBytes {
public:
    explicit CpiBytes(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    void Need(uint64_t at, uint64_t count, const char* what) const
    {
        if (at > bytes_.size() || count > bytes_.size() - at)
            throw FontError(std::string(what) + " lies past the end of the file (" + std::to_string(bytes_.size()) +
                            " bytes)");
    }
    uint8_t Byte(uint64_t at, const char* what) const
    {
        Need(at, 1, what);
        return bytes_[size_t(at)];
    }
    uint16_t Word(uint64_t at, const char* what) const
    {
        Need(at, 2, what);
        return uint16_t(bytes_[size_t(at)] | bytes_[size_t(at) + 1] << 8);
    }
    uint32_t Dword(uint64_t at, const char* what) const
    {
        Need(at, 4, what);
        return uint32_t(Word(at, what)) | uint32_t(Word(at + 2, what)) << 16;
    }
    std::span<const uint8_t> Span(uint64_t at, uint64_t count, const char* what) const
    {
        Need(at, count, what);
        return bytes_.subspan(size_t(at), size_t(count));
    }
    bool Starts(const char* text) const
    {
        size_t length = std::strlen(text);
        return bytes_.size() >= length &&
               std::equal(text, text + length, bytes_.begin(), [](char a, uint8_t b) { return uint8_t(a) == b; });
    }

private:
    std::span<const uint8_t> bytes_;
};

struct Entry {
    int codePage;
    uint64_t fonts;  // the offset of its fonts' header in the file
};

// DR-DOS's shared bitmaps: a height and where its glyphs begin.
struct SharedBitmaps {
    int height;
    uint32_t offset;
};

// "8 x 14 and 8 x 8": the fonts' widths and heights.
std::string Sizes(const std::vector<std::pair<int, int>>& sizes)
{
    std::string text;
    for (size_t i = 0; i < sizes.size(); ++i)
        text += (i == 0 ? "" : i + 1 == sizes.size() ? " and "
                                                     : ", ") +
                std::to_string(sizes[i].first) + " x " +
                std::to_string(sizes[i].second);
    return text.empty() ? "none" : text;
}

std::string PageList(const std::vector<Entry>& entries)
{
    std::string text;
    for (const Entry& entry : entries)
        text += (text.empty() ? "" : ", ") + std::to_string(entry.codePage);
    return text;
}

Form FormOf(const CpiBytes& file)
{
    if (file.Starts("\xFF"
                    "FONT.NT"))
        return Form::WindowsNt;
    if (file.Starts("\xFF"
                    "FONT   "))
        return Form::Dos;
    if (file.Starts("\x7F"
                    "DRFONT "))
        return Form::DrDos;
    uint16_t size = file.Word(0, "the code page's entry");
    if (size != EntryBytes && size != 0x20)
        throw FontError("not a DOS code-page file (no FFh \"FONT\", 7Fh \"DRFONT\" or code-page entry at the start)");
    return Form::OneCodePage;
}

// The screen entries of the file, in its order.
std::vector<Entry> ScreenEntries(const CpiBytes& file, Form form, std::vector<SharedBitmaps>& shared)
{
    std::vector<Entry> entries;
    if (form == Form::OneCodePage) {
        if (file.Word(6, "the code page's entry") == ScreenDevice)
            entries.push_back({file.Word(16, "the code page's entry"), EntryBytes});
        return entries;
    }
    if (form == Form::DrDos) {
        uint8_t count = file.Byte(FileHeaderBytes, "DR-DOS's list of font sizes");
        for (size_t i = 0; i < count; ++i)
            shared.push_back({file.Byte(FileHeaderBytes + 1 + i, "DR-DOS's list of font sizes"),
                              file.Dword(FileHeaderBytes + 1 + count + 4 * i, "DR-DOS's list of font sizes")});
    }
    uint64_t info = file.Dword(19, "the file header");
    uint16_t count = file.Word(info, "the number of code pages");
    uint64_t at = info + 2;
    for (uint16_t i = 0; i < count; ++i) {
        file.Need(at, EntryBytes, "a code page's entry");
        uint64_t next = file.Dword(at + 2, "a code page's entry");
        uint64_t fonts = file.Dword(at + 24, "a code page's entry");
        if (form == Form::WindowsNt) {
            next += at;
            fonts += at;
        }
        if (file.Word(at + 6, "a code page's entry") == ScreenDevice)
            entries.push_back({file.Word(at + 16, "a code page's entry"), fonts});
        at = next;
    }
    return entries;
}

}  // namespace

FontRead ReadCpi(std::span<const uint8_t> bytes, std::optional<int> codePage)
{
    CpiBytes file(bytes);
    Form form = FormOf(file);
    std::vector<SharedBitmaps> shared;
    std::vector<Entry> entries = ScreenEntries(file, form, shared);
    if (entries.empty())
        throw FontError("the file has no screen fonts");
    const Entry* entry = nullptr;
    for (const Entry& candidate : entries)
        if (!entry && (codePage ? candidate.codePage == *codePage : entries.size() == 1))
            entry = &candidate;
    if (!entry && codePage)
        throw FontError("the file has no code page " + std::to_string(*codePage) + "; it holds " +
                        PageList(entries));
    if (!entry)
        throw FontError("the file holds code pages " + PageList(entries) + "; choose one with --codepage N");
    const CodePage& page = CodePageNumbered(entry->codePage);

    uint16_t fontCount = file.Word(entry->fonts + 2, "the code page's fonts");
    uint64_t at = entry->fonts + 6;
    uint64_t indexes = at + 6 * uint64_t(fontCount);  // DR-DOS's table after the headers
    std::vector<std::pair<int, int>> sizes;
    FontRead read;
    read.codePage = page.Number();
    for (uint16_t i = 0; i < fontCount; ++i) {
        int height = file.Byte(at, "a font's header"), width = file.Byte(at + 1, "a font's header");
        uint16_t characters = file.Word(at + 4, "a font's header");
        at += 6;
        std::span<const uint8_t> glyphs;
        if (form != Form::DrDos) {
            glyphs = file.Span(at, uint64_t(height) * characters, "a font's glyphs");
            at += glyphs.size();
        }
        sizes.push_back({width, height});
        if (width != CellWidth || height != CellHeight || read.font.present.any())
            continue;
        if (characters < CodeCount)
            throw FontError("code page " + std::to_string(page.Number()) + "'s 8 x 16 font has " +
                            std::to_string(characters) + " characters, not 256");
        for (int code = 0; code < CodeCount; ++code) {
            if (form == Form::DrDos) {
                auto bitmaps = std::find_if(shared.begin(), shared.end(),
                                            [](const SharedBitmaps& size) { return size.height == CellHeight; });
                if (bitmaps == shared.end())
                    throw FontError("DR-DOS's list of font sizes has no bitmaps 16 high");
                uint16_t index = file.Word(indexes + 2 * uint64_t(code), "the table of character indexes");
                std::span<const uint8_t> glyph =
                    file.Span(bitmaps->offset + uint64_t(index) * CellHeight, CellHeight, "a shared glyph");
                std::copy(glyph.begin(), glyph.end(), read.font.glyphs[size_t(code)].begin());
            } else {
                std::copy_n(glyphs.begin() + code * CellHeight, CellHeight, read.font.glyphs[size_t(code)].begin());
            }
            read.font.present.set(size_t(code));
        }
    }
    if (read.font.present.none())
        throw FontError("code page " + std::to_string(page.Number()) + " has no 8 x 16 font, only " + Sizes(sizes));
    return read;
}

}  // namespace fonts

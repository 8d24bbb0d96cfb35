// make_font SOURCE FONT PREVIEW: draws the font of a stroke source (see
// font_source.h) and writes it as a font file of glyphedit, 3568 bytes, and
// as a picture of all its characters on the screen of a VGA in mode 3
// (720 x 400 PNG, drawn on the simulated PC's power-on colours).
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "tools/font/font_source.h"
#include "platform/sim/pc.h"
#include "tools/screenshot/screenshot.h"

namespace {

constexpr uint8_t Grey = 0x07, White = 0x0F, Yellow = 0x0E;

// Columns and rows count from 1, and nothing checks them, so callers must stay within the
// 80-column screen. Each cell is two bytes, the character and then its attribute: column 3 of row
// 2 gives (1 * 80 + 2) * 2 = 164.
void Put(Snapshot& s, int column, int row, uint8_t character, uint8_t attribute)
{
    size_t at = (size_t(row - 1) * 80 + size_t(column - 1)) * 2;
    s.Text[at] = character;
    s.Text[at + 1] = attribute;
}

// One byte is one cell, with no wrapping at a chosen margin: a text that passes column 80 runs on
// into the next row.
void PutText(Snapshot& s, int column, int row, const std::string& text, uint8_t attribute)
{
    for (size_t i = 0; i < text.size(); ++i)
        Put(s, column + int(i), row, uint8_t(text[i]), attribute);
}

// The 224 characters from 32 in rows of 32, a pangram and a box.
Snapshot Preview(const Font& font)
{
    sim::Pc pc;
    Snapshot s = pc.TakeSnapshot();
    for (size_t i = 0; i < s.Text.size(); i += 2) {
        s.Text[i] = ' ';
        s.Text[i + 1] = Grey;
    }
    // A character has 32 bytes in the snapshot's font but only 16 rows here, hence the two
    // different strides. Code 32 is not in the font file and keeps the glyph that the snapshot
    // came with.
    for (int code = FontFileFirstCode; code <= FontFileLastCode; ++code)
        for (int y = 0; y < FontFileGlyphLines; ++y)
            s.Font[size_t(code) * 32 + size_t(y)] = font[size_t(code - FontFileFirstCode)][size_t(y)];
    PutText(s, 3, 2, "SAMPLE.FNT, codes 32 to 255:", Yellow);
    // Every other column stays blank. Code 65 lands at column 3 + 1 * 2 = 5, row 4 + 1 * 2 = 6;
    // code 255 ends the table at column 65, row 16.
    for (int code = 32; code <= 255; ++code)
        Put(s, 3 + (code % 32) * 2, 4 + (code - 32) / 32 * 2, uint8_t(code), White);
    PutText(s, 3, 19, "The quick brown fox jumps over the lazy dog. 0123456789", Grey);
    // A \x escape takes in every hex digit that follows it, so a letter from a to f right after
    // one would need a split string.
    PutText(s, 3, 20, "Fran\x87ois \x82tait s\x96r: \x9b\x9c\x9d \xe0\xe1\xe3\xe4\xea \xf1\xf6\xfb\xfd", Grey);
    const char* box[] = {"\xc9\xcd\xcd\xcb\xcd\xcd\xbb  \xda\xc4\xc4\xc2\xc4\xc4\xbf  \xd5\xcd\xd1\xcd\xb8  \xd6\xc4\xd2\xc4\xb7  \xb0\xb1\xb2\xdb\xdc\xdf\xdd\xde\xfe",
                         "\xcc\xcd\xcd\xce\xcd\xcd\xb9  \xc3\xc4\xc4\xc5\xc4\xc4\xb4  \xc6\xcd\xd8\xcd\xb5  \xc7\xc4\xd7\xc4\xb6",
                         "\xc8\xcd\xcd\xca\xcd\xcd\xbc  \xc0\xc4\xc4\xc1\xc4\xc4\xd9  \xd4\xcd\xcf\xcd\xbe  \xd3\xc4\xd0\xc4\xbd"};
    for (int r = 0; r < 3; ++r)
        PutText(s, 3, 22 + r, box[r], Grey);
    return s;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::cerr << "usage: make_font SOURCE FONT PREVIEW\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::cerr << "make_font: cannot read " << argv[1] << "\n";
        return 1;
    }
    std::string source{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    Font font;
    try {
        font = BuildFont(source);
    } catch (const FontSourceError& e) {
        std::cerr << argv[1] << ": " << e.what() << "\n";
        return 1;
    }
    // Opened only once the source has been read without a fault, so a bad source leaves an earlier
    // font file as it was. Binary mode keeps a 0x0A row from being changed on Windows.
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    for (const auto& glyph : font)
        out.write(reinterpret_cast<const char*>(glyph.data()), FontFileGlyphLines);
    // Flushing brings out write errors still held in the buffer, and a failed open shows here too.
    if (!out.flush()) {
        std::cerr << "make_font: cannot write " << argv[2] << "\n";
        return 1;
    }
    // The font file is already complete here and stays even if the picture fails.
    if (!WritePng(RenderScreen(Preview(font), CellWidth::NineDots), argv[3])) {
        std::cerr << "make_font: cannot write " << argv[3] << "\n";
        return 1;
    }
    return 0;
}

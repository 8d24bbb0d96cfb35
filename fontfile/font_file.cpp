#include "fontfile/font_file.h"

#include "vga/adapter.h"
#include "platform/bios_services.h"
#include "console/files.h"
#include "vga/glyph_access.h"
#include "platform/platform.h"
#include "console/print.h"

constexpr uint32_t RawFontBytes = 256 * FontFileGlyphLines;
constexpr uint8_t LastColourTextMode = VideoModeColourText80;  // modes 0 to 3: 40 or 80 columns

static void Refuse(const char* name, const char* why)
{
    Print(name);
    Print(why);
    PrintLineEnd();
}

bool ReadFontFile(const char* name, uint8_t* glyphs)
{
    // Asked first: DOS may open a directory as if it were a file.
    if (IsDirectory(name)) {
        Refuse(name, " is a directory, not a font file.");
        return false;
    }
    uint16_t handle = 0;  // set by the open; the compiler cannot tell after a refused pattern
    if (!OpenFileToRead(name, handle)) {
        Refuse(name, ": no such file.");
        return false;
    }
    // A device (NUL, CON, PRN...) has no length and would give whatever it
    // reads: zeros, or a wait for a typed line.
    uint32_t size = 0;
    const char* why = nullptr;
    if (IsCharacterDevice(handle))
        why = " is a device, not a font file.";
    else if (!FileSize(handle, size) || (size == FontFileBytes && !ReadFile(handle, glyphs, FontFileBytes)))
        why = " cannot be read.";
    CloseFile(handle);
    if (why != nullptr) {
        Refuse(name, why);
        return false;
    }
    if (size != FontFileBytes) {
        Print(name);
        Print(" is not a font file: ");
        PrintNumber(size);
        Print(" bytes, not 3568");
        // 256 glyphs of 16 bytes: the form DOS font tools and ROM dumps have.
        Print(size == RawFontBytes ? " (a raw 256-glyph dump? fontconv --from raw makes a font file of it)." : ".");
        PrintLineEnd();
        return false;
    }
    return true;
}

void WriteFontGlyphs(const uint8_t* glyphs)
{
    for (uint16_t i = 0; i < FontFileGlyphs; ++i)
        WriteGlyph(uint8_t(FontFileFirstCode + i), glyphs + i * FontFileGlyphLines);
}

bool AdapterTakesFont()
{
    Registers r{};
    r.AX = VideoGetMode;
    CallInterrupt(VideoInterrupt, r);
    bool colourText = (uint8_t(r.AX) & VideoModeMask) <= LastColourTextMode;
    if (ColourVgaPresent() && colourText && PeekWord(BiosDataSegment, BdaCharacterHeight) == FontFileGlyphLines)
        return true;
    Print("This needs a VGA in a colour text mode with 16-line characters.");
    PrintLineEnd();
    return false;
}

// VGATEST.COM: the VGA display services on a real (or emulated) VGA. Writes
// one line per check, "ok <name>" or "FAIL <name>", to VGATEST.TXT in the
// current directory and leaves the adapter as it found it.
#include "platform/bios_services.h"
#include "vga/cursor.h"
#include "vga/dac_entry.h"
#include "tests/dos/dos_calls.h"
#include "vga/glyph_access.h"
#include "vga/palette.h"
#include "vga/palette_registers.h"
#include "platform/platform.h"
#include "platform/vga_registers.h"

// Runs groups of checks on glyphs, palette, DAC and cursor in turn, each adding its lines to one
// shared buffer that is written to disk once at the end. The buffer has no bounds check, so the
// sum of all lines must stay within its 1024 bytes: the 14 checks, at no more than 35 bytes each,
// need at most 490.
PROGRAM_STATE static char Report[1024];
PROGRAM_STATE static uint16_t ReportLength;

// Leaves out the terminating zero, so ReportLength is both the next write position and the size of
// the file.
static void Append(const char* text)
{
    while (*text) Report[ReportLength++] = *text++;
}

static void Check(bool passed, const char* name)
{
    Append(passed ? "ok " : "FAIL ");
    Append(name);
    Append("\r\n");
}

static bool Equal(const uint8_t* a, const uint8_t* b, uint16_t count)
{
    for (uint16_t i = 0; i < count; ++i)
        if (a[i] != b[i]) return false;
    return true;
}

// CX holds the start line in its high byte and the end line in its low byte; the cursor-off bit
// travels in the same word.
static uint16_t CursorShape()
{
    Registers call = {};
    call.AX = VideoReadCursor;
    CallInterrupt(VideoInterrupt, call);
    return call.CX;
}

static void CheckGlyphs()
{
    // The standard 8x16 "A" of the VGA BIOS font.
    static const uint8_t LetterA[16] = {0, 0, 0x10, 0x38, 0x6C, 0xC6, 0xC6, 0xFE,
                                        0xC6, 0xC6, 0xC6, 0xC6, 0, 0, 0, 0};
    uint8_t original[16];
    uint8_t inverted[16];
    uint8_t back[16];
    ReadGlyph('A', original);
    Check(Equal(original, LetterA, 16), "glyph-read-bios-font");
    for (uint16_t i = 0; i < 16; ++i) inverted[i] = uint8_t(~original[i]);
    WriteGlyph('A', inverted);
    ReadGlyph('A', back);
    Check(Equal(back, inverted, 16), "glyph-write-read-back");
    ReadGlyph('B', back);
    // Had the write spilled into the next slot, B would now hold the inverted A.
    Check(!Equal(back, inverted, 16), "glyph-write-leaves-neighbour");
    WriteGlyph('A', original);

    uint16_t cell = PeekWord(TextSegment, 0);
    // Little-endian: character 41h goes to offset 0 and attribute 1Eh to offset 1. This fails if
    // the glyph access left the adapter's memory mapping changed.
    PokeWord(TextSegment, 0, 0x1E41);
    Check(PeekWord(TextSegment, 0) == 0x1E41 && PeekByte(TextSegment, 1) == 0x1E,
          "glyph-text-memory-after");
    PokeWord(TextSegment, 0, cell);
}

static void CheckPalette()
{
    InitPalette();
    Check(Is286OrLater() && WritePalette == WritePaletteString, "palette-string-variant");
    // Bytes 3 to 5 are DAC entry 1, blue at 42 of 63.
    Check(SavedPalette[3] == 0 && SavedPalette[4] == 0 && SavedPalette[5] == 42,
          "palette-saved-blue");
    uint8_t now[PaletteSize];
    FadeOut();
    ReadPalette(now);
    bool black = true;
    for (uint16_t i = 0; i < PaletteSize; ++i) black = black && now[i] == 0;
    Check(black, "palette-fade-out-black");
    FadeIn();
    ReadPalette(now);
    Check(Equal(now, SavedPalette, PaletteSize), "palette-fade-in-saved");
    // Called by name because the fades go with the variant chosen at start, expected above to be
    // the string one.
    WritePaletteLoop(SavedPalette);
    ReadPalette(now);
    Check(Equal(now, SavedPalette, PaletteSize), "palette-loop-variant");
}

static void CheckDacEntries()
{
    uint8_t red, green, blue;
    uint8_t oldRed, oldGreen, oldBlue;
    GetDacEntry(200, oldRed, oldGreen, oldBlue);
    SetDacEntry(200, 63, 1, 32);
    GetDacEntry(200, red, green, blue);
    Check(red == 63 && green == 1 && blue == 32, "dac-entry-round-trip");
    // The DAC keeps six bits per colour: 7Fh becomes 3Fh, C1h becomes 01h and 40h becomes 0.
    SetDacEntry(200, 0x7F, 0xC1, 0x40);
    GetDacEntry(200, red, green, blue);
    Check(red == 0x3F && green == 0x01 && blue == 0x00, "dac-entry-low-six-bits");
    SetDacEntry(200, oldRed, oldGreen, oldBlue);

    // Attribute 6 maps to 14h (brown), 8 to 15 map to 38h to 3Fh, and the last byte is the
    // overscan.
    static const uint8_t Mode3[PaletteRegisterCount] = {0, 1, 2, 3, 4, 5, 0x14, 7, 0x38, 0x39,
                                                        0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0};
    uint8_t registers[PaletteRegisterCount];
    ReadPaletteRegisters(registers);
    Check(Equal(registers, Mode3, PaletteRegisterCount), "palette-registers-mode-3");
}

static void CheckCursor()
{
    uint16_t shape = CursorShape();
    HideCursor();
    Check(CursorShape() == (shape | CursorOffBit), "cursor-hidden");
    // Hiding an already hidden cursor must not lose the shape that ShowCursor brings back.
    HideCursor();
    ShowCursor();
    Check(CursorShape() == uint16_t(shape & ~CursorOffBit), "cursor-shown");
}

extern "C" void VgaTestMain()
{
    CheckGlyphs();
    CheckPalette();
    CheckDacEntries();
    CheckCursor();

    static const char Name[] = "VGATEST.TXT";
    WriteWholeFile(Name, Report, ReportLength);
}

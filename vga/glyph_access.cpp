// The character generator is plane 2 of display memory. In text mode the
// processor cannot reach it: for one glyph the sequencer and graphics
// controller are switched to a plane-2 window at A000h and then set back to
// the colour text state with its memory at B800h.
#include "vga/glyph_access.h"

#include "platform/platform.h"
#include "platform/vga_indexed.h"
#include "platform/vga_registers.h"

static constexpr uint16_t SlotSize = 32;    // bytes per character in plane 2
static constexpr uint16_t GlyphBytes = 16;  // scan lines of the 8x16 text font

static void SelectCharacterGenerator()
{
    WriteIndexed(SequencerIndexPort, SeqMapMask, MapMaskPlane2);                                                                // processor writes reach plane 2 only
    WriteIndexed(SequencerIndexPort, SeqMemoryMode, MemoryModeAlphanumeric | MemoryModeExtendedMemory | MemoryModeOddEvenOff);  // odd/even off: plane 2 byte by byte
    WriteIndexed(GraphicsIndexPort, GfxReadMapSelect, ReadMapPlane2);                                                           // processor reads come from plane 2
    WriteIndexed(GraphicsIndexPort, GfxGraphicsMode, 0);                                                                        // write mode 0, read mode 0, no host odd/even
    WriteIndexed(GraphicsIndexPort, GfxMiscellaneous, MiscMemoryMapA0000);                                                      // alphanumeric, no chaining, A0000h 128 KB
}

// Fixed values of 80 x 25 colour text, not what the registers held before.
static void SelectTextPlanes()
{
    WriteIndexed(SequencerIndexPort, SeqMapMask, MapMaskPlane0 | MapMaskPlane1);  // writes reach codes and attributes
    WriteIndexed(SequencerIndexPort, SeqMemoryMode,
                 MemoryModeAlphanumeric | MemoryModeExtendedMemory);            // odd/even addressing on
    WriteIndexed(GraphicsIndexPort, GfxReadMapSelect, ReadMapPlane0);           // reads come from plane 0
    WriteIndexed(GraphicsIndexPort, GfxGraphicsMode, GraphicsModeHostOddEven);  // even bytes plane 0, odd plane 1
    WriteIndexed(GraphicsIndexPort, GfxMiscellaneous,
                 MiscChainOddEven | MiscMemoryMapB8000);  // alphanumeric, odd/even, B8000h 32 KB
}

// Interrupts stay off while plane 2 is mapped: a handler writing to the
// screen then would write into the font instead.
void ReadGlyph(uint8_t code, uint8_t* glyph)
{
    uint16_t slot = uint16_t(code * SlotSize);
    DisableInterrupts();
    SelectCharacterGenerator();
    for (uint16_t i = 0; i < GlyphBytes; ++i) glyph[i] = PeekByte(GraphicsWindowSegment, slot + i);
    SelectTextPlanes();
    EnableInterrupts();
}

void WriteGlyph(uint8_t code, const uint8_t* glyph)
{
    uint16_t slot = uint16_t(code * SlotSize);
    DisableInterrupts();
    SelectCharacterGenerator();
    for (uint16_t i = 0; i < GlyphBytes; ++i) PokeByte(GraphicsWindowSegment, slot + i, glyph[i]);
    SelectTextPlanes();
    EnableInterrupts();
}

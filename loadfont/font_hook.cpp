// The font hook's code, 16-bit assembly in both builds.
#include "font_hook.h"

#include "bios_services.h"
#include "vga_registers.h"

namespace {

constexpr uint16_t GlyphLines = 16;
constexpr uint16_t SlotBytes = 32;  // of a glyph in plane 2
constexpr uint16_t GlyphCount = FontHookGlyphBytes / GlyphLines;

// An index and a value, as one OUT of a word writes them.
constexpr uint16_t Pair(uint8_t index, uint8_t value)
{
    return uint16_t(value << 8 | index);
}

constexpr uint16_t BiosData = BiosDataSegment * 16;  // from segment 0

static_assert(SequencerIndexPort >> 8 == GraphicsIndexPort >> 8, "the code changes DL only");

}  // namespace

// The handler runs at ProgramSegment():ResidentOffset, not where it was
// linked, so its jumps and calls are relative and every address of its data
// is taken from the start of the code plus its place there (AT). It is plain
// 16-bit code (.code16), not the compiler's convention. The function only
// carries the constants into the assembly; it is never called.
#define AT(label) "(%c[Code] + " #label " - FontHook)"

[[gnu::used]] static void FontHookSource()
{
    asm volatile(
        R"(
    .pushsection .text.FontHook, "ax"
    .code16
    .globl FontHook, FontHookEnd
FontHook:
    # Mode sets and ROM font loads into block 0 are run first and then
    # followed by the font; all else is passed on.
    cmpb $%c[SetMode], %%ah
    je 3f
    cmpw $%c[RomFont], %%ax
    je 2f
    cmpw $%c[RomFontWithRows], %%ax
    jne 9f
2:  testb %%bl, %%bl
    jz 3f
9:  ljmpw *%%cs:%c[Chain]
3:  pushfw
    lcallw *%%cs:%c[Chain]
    pushaw
    pushw %%ds
    pushw %%es
    cld
    xorw %%ax, %%ax
    movw %%ax, %%ds
    # The BIOS data area: a mode with cells of other heights (a 350- or
    # 200-line mode) cannot show these glyphs.
    cmpb $%c[Lines], %c[Height]
    jne 8f
    # The mode that the BIOS is in now: only its text modes show these glyphs
    # (a graphics mode of 16-line cells, 11h or 12h, takes the same font
    # calls).
    movb %c[Mode], %%al
    andb $%c[ModeMask], %%al
    cmpb $%c[Monochrome80], %%al
    je 1f
    cmpb $%c[Colour80], %%al
    ja 8f
1:  pushw %%cs
    popw %%ds
    # Plane 2 byte by byte at A0000h, five registers: each value that the
    # BIOS left is read and kept on the stack before the new one goes in.
    movw $)" AT(AccessState) R"(, %%si
    movw $%c[Sequencer], %%dx
    movw $5, %%cx
6:  cmpb $3, %%cl
    jne 0f
    movb $%c[Graphics], %%dl
0:  lodsw
    outb %%al, %%dx
    incw %%dx
    movb %%ah, %%bl
    movb %%al, %%ah
    inb %%dx, %%al
    xchgb %%al, %%ah
    pushw %%ax
    movb %%bl, %%al
    outb %%al, %%dx
    decw %%dx
    loop 6b
    # Each glyph's 16 lines start its 32-byte slot in plane 2.
    movw $%c[Window], %%ax
    movw %%ax, %%es
    movw $%c[FirstSlot], %%di
    movw $)" AT(FontHookEnd) R"(, %%si
    movw $%c[Glyphs], %%bp
7:  movw $%c[GlyphWords], %%cx
    rep movsw
    addw $%c[SlotRest], %%di
    decw %%bp
    jnz 7b
    # The BIOS's values back, the last one read first.
    movw $5, %%cx
6:  cmpb $2, %%cl
    jne 0f
    movb $%c[SequencerLow], %%dl
0:  popw %%ax
    outw %%ax, %%dx
    loop 6b
8:  popw %%es
    popw %%ds
    popaw
    iretw
    # Map mask plane 2, memory mode with odd/even off, read map plane 2,
    # write mode 0, A0000h without chaining: two sequencer registers, three
    # of the graphics controller.
AccessState:
    .word %c[Plane2], %c[Plane2Memory], %c[ReadPlane2], %c[WriteMode0], %c[WindowA0000]
FontHookEnd:
    )" COMPILED_CODE_MODE R"(
    .popsection
)"
        :
        : [Code] "i"(ResidentOffset + FontHookEntry), [Chain] "i"(ResidentOffset + offsetof(FontHookHeader, ChainOffset)),
          [SetMode] "i"(VideoSetMode >> 8), [RomFont] "i"(VideoLoadRomFont8x16),
          [RomFontWithRows] "i"(VideoLoadRomFont8x16WithRows), [ModeMask] "i"(VideoModeMask),
          [Colour80] "i"(VideoModeColourText80),
          [Monochrome80] "i"(VideoModeMonochromeText80), [Lines] "i"(GlyphLines),
          [Height] "i"(BiosData + BdaCharacterHeight), [Mode] "i"(BiosData + BdaVideoMode),
          [Window] "i"(GraphicsWindowSegment), [FirstSlot] "i"(FirstFontCode * SlotBytes), [Glyphs] "i"(GlyphCount),
          [GlyphWords] "i"(GlyphLines / 2), [SlotRest] "i"(SlotBytes - GlyphLines),
          [Sequencer] "i"(SequencerIndexPort), [Graphics] "i"(GraphicsIndexPort & 0xFF),
          [SequencerLow] "i"(SequencerIndexPort & 0xFF),
          [Plane2] "i"(Pair(SeqMapMask, MapMaskPlane2)),
          [Plane2Memory] "i"(Pair(SeqMemoryMode, MemoryModeAlphanumeric | MemoryModeExtendedMemory | MemoryModeOddEvenOff)),
          [ReadPlane2] "i"(Pair(GfxReadMapSelect, ReadMapPlane2)), [WriteMode0] "i"(Pair(GfxGraphicsMode, 0)),
          [WindowA0000] "i"(Pair(GfxMiscellaneous, MiscMemoryMapA0000)));
}

extern "C" const uint8_t FontHook[];
extern "C" const uint8_t FontHookEnd[];

CodeImage FontHookCode()
{
    return CodeImage{FontHook, uint16_t(FontHookEnd - FontHook)};
}

// The font hook's code, 16-bit assembly in both builds.
#include "loadfont/font_hook.h"

#include "platform/bios_services.h"
#include "platform/vga_registers.h"

namespace {

constexpr uint16_t GlyphLines = 16;
// The first slot used is 33 * 32 = 1056; after 16 bytes are copied, DI skips the other 16 to reach
// the next slot.
constexpr uint16_t SlotBytes = 32;  // of a glyph in plane 2
// 3568 / 16 = 223 glyphs, the codes 33 to 255.
constexpr uint16_t GlyphCount = FontHookGlyphBytes / GlyphLines;

// An index and a value, as one OUT of a word writes them.
constexpr uint16_t Pair(uint8_t index, uint8_t value)
{
    // The index is the low byte, because a word OUT sends AL to the index port and AH to the data
    // port after it. Index 2 with value 4 gives 0402h.
    return uint16_t(value << 8 | index);
}

// The handler sets DS to 0 and reads the BIOS variables at their linear addresses, so segment 40h
// becomes 400h.
constexpr uint16_t BiosData = BiosDataSegment * 16;  // from segment 0

// DX is loaded whole once, with the sequencer's port; the switch to the graphics controller and
// back replaces the low byte alone, which is right only while both ports share their high byte.
static_assert(SequencerIndexPort >> 8 == GraphicsIndexPort >> 8, "the code changes DL only");

}  // namespace

// The handler runs at ProgramSegment():ResidentOffset, not where it was
// linked, so its jumps and calls are relative and every address of its data
// is taken from the start of the code plus its place there (AT). It is plain
// 16-bit code (.code16), not the compiler's convention. The function only
// carries the constants into the assembly; it is never called.
#define AT(label) "(%c[Code] + " #label " - FontHook)"

// Nothing calls this function, so without the attribute the compiler could drop it and the
// assembly with it.
[[gnu::used]] static void FontHookSource()
{
    // PUSHF and the far call imitate an INT, so the chained handler's IRET comes back here. The
    // registers are saved only after that call: the caller gets what the BIOS returned, not what
    // the copy loop leaves. A call that is passed on is jumped to instead, with the stack
    // untouched, and returns straight to the caller. Old register values are pushed as index and
    // value words and popped in reverse. With five pairs, CX = 3 moves DL to the graphics
    // controller on the way in, and CX = 2 moves it back to the sequencer on the way out.
    asm volatile(
        R"(
    .pushsection .text.FontHook, "ax"
    .code16
    .globl FontHook, FontHookEnd
FontHook:
    # Mode sets and ROM font loads into block 0 are run first and then
    # followed by the font; all else is passed on.
    cmpb $%c[SetMode], %%ah
    je .LFontHookCallThenFont
    cmpw $%c[RomFont], %%ax
    je .LFontHookRomFont
    cmpw $%c[RomFontWithRows], %%ax
    jne .LFontHookPassOn
.LFontHookRomFont:
    testb %%bl, %%bl
    jz .LFontHookCallThenFont
.LFontHookPassOn:
    ljmpw *%%cs:%c[Chain]
.LFontHookCallThenFont:
    pushfw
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
    jne .LFontHookDone
    # The mode that the BIOS is in now: only its text modes show these glyphs
    # (a graphics mode of 16-line cells, 11h or 12h, takes the same font
    # calls).
    movb %c[Mode], %%al
    andb $%c[ModeMask], %%al
    cmpb $%c[Monochrome80], %%al
    je .LFontHookTextMode
    cmpb $%c[Colour80], %%al
    ja .LFontHookDone
.LFontHookTextMode:
    pushw %%cs
    popw %%ds
    # Plane 2 byte by byte at A0000h, the registers of the access table: each
    # value that the BIOS left is read and kept on the stack before the new
    # one goes in. CX counts the pairs left; the graphics controller's are
    # the last.
    movw $)" AT(.LFontHookAccess) R"(, %%si
    movw $%c[Sequencer], %%dx
    movw $FontHookAccessPairs, %%cx
.LFontHookSetRegister:
    cmpb $FontHookGraphicsPairs, %%cl
    jne .LFontHookSetPort
    movb $%c[Graphics], %%dl
.LFontHookSetPort:
    lodsw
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
    loop .LFontHookSetRegister
    # Each glyph's 16 lines start its 32-byte slot in plane 2.
    movw $%c[Window], %%ax
    movw %%ax, %%es
    movw $%c[FirstSlot], %%di
    movw $)" AT(FontHookEnd) R"(, %%si
    movw $%c[Glyphs], %%bp
.LFontHookCopyGlyph:
    movw $%c[GlyphWords], %%cx
    rep movsw
    addw $%c[SlotRest], %%di
    decw %%bp
    jnz .LFontHookCopyGlyph
    # The BIOS's values back, the last one read first: the graphics
    # controller's, then the sequencer's once only its pairs are left.
    movw $FontHookAccessPairs, %%cx
.LFontHookRestoreRegister:
    cmpb $FontHookSequencerPairs, %%cl
    jne .LFontHookRestorePort
    movb $%c[SequencerLow], %%dl
.LFontHookRestorePort:
    popw %%ax
    outw %%ax, %%dx
    loop .LFontHookRestoreRegister
.LFontHookDone:
    popw %%es
    popw %%ds
    popaw
    iretw
    # The access table, index and value a word: map mask plane 2 and memory
    # mode with odd/even off (the sequencer's), then read map plane 2, write
    # mode 0 and A0000h without chaining (the graphics controller's).
.LFontHookAccess:
    .word %c[Plane2], %c[Plane2Memory]
.LFontHookGraphicsAccess:
    .word %c[ReadPlane2], %c[WriteMode0], %c[WindowA0000]
FontHookEnd:
    .set FontHookAccessPairs, (FontHookEnd - .LFontHookAccess) / %c[PairBytes]
    .set FontHookSequencerPairs, (.LFontHookGraphicsAccess - .LFontHookAccess) / %c[PairBytes]
    .set FontHookGraphicsPairs, (FontHookEnd - .LFontHookGraphicsAccess) / %c[PairBytes]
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
          [Window] "i"(GraphicsWindowSegment), [FirstSlot] "i"(FontFileFirstCode * SlotBytes), [Glyphs] "i"(GlyphCount),
          [GlyphWords] "i"(GlyphLines / 2), [SlotRest] "i"(SlotBytes - GlyphLines),
          [Sequencer] "i"(SequencerIndexPort), [Graphics] "i"(GraphicsIndexPort & 0xFF),
          [SequencerLow] "i"(SequencerIndexPort & 0xFF),
          [Plane2] "i"(Pair(SeqMapMask, MapMaskPlane2)),
          [Plane2Memory] "i"(Pair(SeqMemoryMode, MemoryModeAlphanumeric | MemoryModeExtendedMemory | MemoryModeOddEvenOff)),
          [ReadPlane2] "i"(Pair(GfxReadMapSelect, ReadMapPlane2)), [WriteMode0] "i"(Pair(GfxGraphicsMode, 0)),
          [WindowA0000] "i"(Pair(GfxMiscellaneous, MiscMemoryMapA0000)), [PairBytes] "i"(sizeof Pair(0, 0)));
}

// Labels of the assembly above, declared as arrays so that their names stand for addresses.
// FontHookEnd marks the first byte after the code; in the resident copy the glyphs start there,
// which is where the handler points SI.
extern "C" const uint8_t FontHook[];
extern "C" const uint8_t FontHookEnd[];

// InstallResidentFont must lay these bytes directly between the header and the glyphs. The handler
// finds its access table and glyphs by their distance from FontHook, so a gap on either side would
// make it read the wrong bytes.
CodeImage FontHookCode()
{
    return CodeImage{FontHook, uint16_t(FontHookEnd - FontHook)};
}

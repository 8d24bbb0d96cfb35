// The font hook that stays resident for INT 10h, and the end of a program
// that leaves a handler behind (DOS function 31h).
#include "platform.h"

#include "dos_services.h"

#include <string.h>

// The handler runs at ProgramSegment():ResidentOffset, not where it was
// linked, so its jumps and calls are relative and every address of its data
// is taken from the start of the image plus that offset (AT). It is plain
// 16-bit code (.code16), not the compiler's convention.
static_assert(ResidentOffset == 0x5C && FontHookChain == 0 && FontHookEntry == 4 && FontHookGlyphBytes == 223 * 16,
              "the assembly below is written for this layout");
#define AT(label) "(0x5C + " #label " - FontHook)"

asm(R"(
    .section .text.FontHook, "ax"
    .code16
    .globl FontHook, FontHookEnd
FontHook:
    .word 0, 0
    # Mode sets of the 16-line text modes and ROM font loads into block 0
    # are run first and then followed by the font; all else is passed on.
    cmpb $0x00, %ah
    je 1f
    cmpw $0x1104, %ax
    je 2f
    cmpw $0x1114, %ax
    jne 9f
2:  testb %bl, %bl
    jnz 9f
    jmp 3f
1:  pushw %ax
    andb $0x7F, %al
    cmpb $0x03, %al
    je 4f
    cmpb $0x02, %al
    je 4f
    cmpb $0x07, %al
4:  popw %ax
    je 3f
9:  ljmpw *%cs:)" AT(FontHook) R"(
3:  pushfw
    lcallw *%cs:)" AT(FontHook) R"(
    pushaw
    pushw %ds
    pushw %es
    cld
    xorw %ax, %ax
    movw %ax, %ds
    # The BIOS data area: a mode with cells of other heights (a 350- or
    # 200-line mode) cannot show these glyphs.
    cmpb $16, 0x485
    jne 8f
    movb 0x449, %bl
    pushw %cs
    popw %ds
    movw $)" AT(AccessState) R"(, %si
    call 5f
    # Each glyph's 16 lines start its 32-byte slot in plane 2.
    movw $0xA000, %ax
    movw %ax, %es
    movw $(33 * 32), %di
    movw $)" AT(FontHookEnd) R"(, %si
    movw $223, %bp
7:  movw $8, %cx
    rep movsw
    addw $16, %di
    decw %bp
    jnz 7b
    movw $)" AT(TextState) R"(, %si
    call 5f
    # The monochrome mode's text memory is at B0000h.
    cmpb $0x07, %bl
    jne 8f
    movw $0x0A06, %ax
    outw %ax, %dx
8:  popw %es
    popw %ds
    popaw
    iretw
    # Five index/value words from DS:SI: two to the sequencer, three to the
    # graphics controller.
5:  movw $0x3C4, %dx
    movw $5, %cx
6:  cmpb $3, %cl
    jne 0f
    movb $0xCE, %dl
0:  lodsw
    outw %ax, %dx
    loop 6b
    ret
    # Plane 2 byte by byte at A0000h: map mask plane 2, memory mode with
    # odd/even off, read map plane 2, write mode 0, A0000h without chaining.
AccessState:
    .word 0x0402, 0x0704, 0x0204, 0x0005, 0x0006
    # Colour text: map mask planes 0 and 1, odd/even on, read map plane 0,
    # host odd/even, B8000h with chaining.
TextState:
    .word 0x0302, 0x0304, 0x0004, 0x1005, 0x0E06
FontHookEnd:
    .code16gcc
)");

// Written by StayResidentWithFontHook (the chained vector), so not const.
extern "C" uint8_t FontHook[];
extern "C" const uint8_t FontHookEnd[];

CodeImage FontHookCode()
{
    return CodeImage{FontHook, uint16_t(FontHookEnd - FontHook)};
}

uint16_t ProgramSegment()
{
    uint16_t segment;
    asm("movw %%cs, %0"
        : "=r"(segment));
    return segment;
}

// The copy overwrites the program's code, so it and the exit run from a copy
// of this tail on the stack, at the top of the segment: first the code, then
// the glyphs (their address written into the copy), then the vector.
// Interrupts stay off from the copy to the vector, so no INT 10h can reach
// a half-copied handler.
asm(R"(
    .section .text.ResidentTail, "ax"
    .code16
    .globl ResidentTail, ResidentTailGlyphs, ResidentTailEnd
ResidentTail:
    rep movsb
    .byte 0xBE
ResidentTailGlyphs:
    .word 0
    movw $(223 * 16), %cx
    rep movsb
    movw %bp, %es
    movw %bx, %es:0x40
    movw %ds, %es:0x42
    int $0x21
ResidentTailEnd:
    .code16gcc
)");

extern "C" const uint8_t ResidentTail[];
extern "C" const uint8_t ResidentTailGlyphs[];
extern "C" const uint8_t ResidentTailEnd[];

void StayResidentWithFontHook(FarAddress chain, const uint8_t* glyphs)
{
    memcpy(FontHook + FontHookChain, &chain.Offset, 2);
    memcpy(FontHook + FontHookChain + 2, &chain.Segment, 2);
    uint8_t tail[24];
    memcpy(tail, ResidentTail, uint16_t(ResidentTailEnd - ResidentTail));
    uint16_t glyphsAt = uint16_t(reinterpret_cast<uintptr_t>(glyphs));
    memcpy(tail + (ResidentTailGlyphs - ResidentTail), &glyphsAt, 2);
    uint16_t start = uint16_t(reinterpret_cast<uintptr_t>(tail));
    // DS = ES = CS: the program segment of a .COM.
    asm volatile(
        "pushw %[start]\n\t"
        "cli\n\t"
        "xorw %%bp, %%bp\n\t"
        "retw"
        :
        : [start] "m"(start), "S"(uint16_t(reinterpret_cast<uintptr_t>(FontHook))), "D"(ResidentOffset),
          "c"(uint16_t(FontHookEnd - FontHook)), "a"(DosStayResident), "d"(FontHookParagraphs()),
          "b"(uint16_t(ResidentOffset + FontHookEntry))
        : "memory");
    __builtin_unreachable();
}

// The program segment, and the end that leaves a handler in memory (DOS
// function 31h).
#include "platform/platform.h"

#include "platform/dos_services.h"

#include <string.h>

uint16_t ProgramSegment()
{
    uint16_t segment;
    asm("movw %%cs, %0"
        : "=r"(segment));
    return segment;
}

// The copy overwrites the program's code, so it and the exit run from a copy
// of these pieces on the stack, at the top of the segment: one copy piece a
// part (its address and size written into the piece), then the vector piece
// (the vector's address written into it) with the DOS call. Interrupts stay
// off from the copy to the vector, so no interrupt can reach a half-copied
// handler.
asm(R"(
    .section .text.ResidentTail, "ax"
    .code16
    .globl ResidentCopy, ResidentCopyEnd, ResidentVector, ResidentVectorOffset, ResidentVectorSegment, ResidentVectorEnd
ResidentCopy:
    movw $0, %si
    movw $0, %cx
    rep movsb
ResidentCopyEnd:
ResidentVector:
    movw %bp, %es
    movw %bx, %es:0
ResidentVectorOffset:
    movw %ds, %es:0
ResidentVectorSegment:
    int $0x21
ResidentVectorEnd:
    .code16gcc
)");

extern "C" const uint8_t ResidentCopy[];
extern "C" const uint8_t ResidentCopyEnd[];
extern "C" const uint8_t ResidentVector[];
extern "C" const uint8_t ResidentVectorOffset[];
extern "C" const uint8_t ResidentVectorSegment[];
extern "C" const uint8_t ResidentVectorEnd[];

// Each of these ends in the 16-bit value that is written into the copy:
// the immediate of MOV SI and MOV CX, the displacement of the MOVs to ES:.
static void PutWordBefore(uint8_t* end, uint16_t value)
{
    memcpy(end - 2, &value, 2);
}

void StayResident(const CodeImage* parts, uint16_t count, uint8_t interrupt, uint16_t entry, uint16_t paragraphs)
{
    // DOS closes a program's handles when it ends with function 4Ch, not with
    // 31h: a redirected standard output would stay open for good, and DOSBox
    // writes such a file only when its last handle is closed.
    for (uint16_t handle = 0; handle <= StandardPrinter; ++handle) {
        Registers r{};
        r.AX = DosClose;
        r.BX = handle;
        CallInterrupt(DosInterrupt, r);
    }
    // MOV SI, MOV CX, REP MOVSB; MOV ES, two MOVs to ES:, INT.
    constexpr uint16_t CopyPiece = 3 + 3 + 2, VectorPiece = 2 + 5 + 5 + 2;
    uint8_t tail[ResidentPartsCapacity * CopyPiece + VectorPiece];
    uint8_t* at = tail;
    for (uint16_t i = 0; i < count; ++i) {
        memcpy(at, ResidentCopy, CopyPiece);
        PutWordBefore(at + 3, uint16_t(reinterpret_cast<uintptr_t>(parts[i].Bytes)));
        PutWordBefore(at + 6, parts[i].Size);
        at += CopyPiece;
    }
    memcpy(at, ResidentVector, VectorPiece);
    PutWordBefore(at + (ResidentVectorOffset - ResidentVector), uint16_t(interrupt * 4));
    PutWordBefore(at + (ResidentVectorSegment - ResidentVector), uint16_t(interrupt * 4 + 2));
    uint16_t start = uint16_t(reinterpret_cast<uintptr_t>(tail));
    // DS = ES = CS: the program segment of a .COM.
    asm volatile(
        "pushw %[start]\n\t"
        "cli\n\t"
        "xorw %%bp, %%bp\n\t"
        "retw"
        :
        : [start] "m"(start), "D"(ResidentOffset), "a"(DosStayResident), "d"(paragraphs),
          "b"(uint16_t(ResidentOffset + entry))
        : "memory");
    __builtin_unreachable();
}

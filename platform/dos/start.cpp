// Start-up of a .COM program. DOS enters at CS:0100h with CS = DS = ES = SS
// and SP near the top of the segment; the upper halves of the 32-bit
// registers are whatever the loader left. The compiled code addresses the
// stack through ESP, so its upper half must be zero, and program state
// lives in .bss, which the file does not contain and DOS does not clear.
#include "platform/platform.h"

// Called only from the assembly below, so the compiler must keep it.
extern "C" [[noreturn, gnu::used]] void ProgramReturned()
{
    ExitProgram(0);
}

asm(R"(
    .section .com_start, "ax"
    .globl _start
_start:
    cld
    movzwl %sp, %esp
    movw $__bss_start, %di
    movw $__bss_end, %cx
    subw %di, %cx
    xorb %al, %al
    rep stosb
    calll ProgramMain
    calll ProgramReturned
)");

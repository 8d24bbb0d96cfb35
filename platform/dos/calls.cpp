// BIOS and DOS calls through the register block, the Ctrl-Break watch and
// the program exit.
#include "platform/platform.h"

#include <stddef.h>

#include "platform/bios_services.h"
#include "platform/dos_services.h"

// INT n, ready for CallInterrupt to patch its number. The near call into it
// empties the prefetch queue, so the processor always runs the byte just
// written.
asm(R"(
    .section .text.InterruptStub, "ax"
InterruptStub:
    .byte 0xCD
InterruptNumber:
    .byte 0x21
    retw
)");
extern "C" volatile uint8_t InterruptNumber;

static_assert(offsetof(Registers, AX) == 0 && offsetof(Registers, BX) == 2 &&
                  offsetof(Registers, CX) == 4 && offsetof(Registers, DX) == 6 &&
                  offsetof(Registers, BP) == 8 && offsetof(Registers, SI) == 10 &&
                  offsetof(Registers, DI) == 12 && offsetof(Registers, DS) == 14 &&
                  offsetof(Registers, ES) == 16 && offsetof(Registers, Flags) == 18,
              "CallInterrupt addresses the block by these offsets");

// The block's flags reach the processor only in the status bits (carry,
// parity, auxiliary carry, zero, sign, overflow). Trap, interrupt enable and
// direction stay as the program has them: a block with interrupts off or
// the trap flag on would stop the keyboard and the clock or single-step the
// BIOS, and the compiled code relies on the direction flag being clear.
constexpr uint16_t StatusFlags = 0x08D5;

// The block is addressed through SI and BP, which need no address-size
// prefix, and every 32-bit register of the compiled code comes back from
// the PUSHAD, whatever the BIOS does to the upper halves.
void CallInterrupt(uint8_t number, Registers& registers)
{
    InterruptNumber = number;
    asm volatile(
        "pushal\n\t"
        "movw %%dx, %%si\n\t"
        // Kept for after the call: the program's data segment and the block.
        "pushw %%ds\n\t"
        "pushw %%si\n\t"
        "pushfw\n\t"
        "popw %%ax\n\t"
        "andw %1, %%ax\n\t"
        "movw 18(%%si), %%bx\n\t"
        "andw %2, %%bx\n\t"
        "orw %%bx, %%ax\n\t"
        "pushw %%ax\n\t"      // flags for the call
        "pushw 14(%%si)\n\t"  // DS for the call
        "pushw 10(%%si)\n\t"  // SI for the call
        "movw (%%si), %%ax\n\t"
        "movw 2(%%si), %%bx\n\t"
        "movw 4(%%si), %%cx\n\t"
        "movw 6(%%si), %%dx\n\t"
        "movw 8(%%si), %%bp\n\t"
        "movw 12(%%si), %%di\n\t"
        "movw 16(%%si), %%es\n\t"
        "popw %%si\n\t"
        "popw %%ds\n\t"
        "popfw\n\t"
        "callw InterruptStub\n\t"
        "pushfw\n\t"
        "pushw %%ds\n\t"
        "pushw %%si\n\t"
        "pushw %%bp\n\t"
        // The stack (SS = the program's segment) holds the block's address
        // and the program's DS under the four words just pushed.
        "movw %%sp, %%bp\n\t"
        "movw 8(%%bp), %%si\n\t"
        "movw 10(%%bp), %%ds\n\t"
        "movw %%ax, (%%si)\n\t"
        "movw %%bx, 2(%%si)\n\t"
        "movw %%cx, 4(%%si)\n\t"
        "movw %%dx, 6(%%si)\n\t"
        "popw 8(%%si)\n\t"
        "popw 10(%%si)\n\t"
        "movw %%di, 12(%%si)\n\t"
        "popw 14(%%si)\n\t"
        "movw %%es, 16(%%si)\n\t"
        "popw 18(%%si)\n\t"
        "popw %%si\n\t"
        "popw %%ds\n\t"
        "popal\n\t"
        "pushw %%ds\n\t"
        "popw %%es\n\t"
        "cld"
        :
        : "d"(&registers), "i"(static_cast<uint16_t>(~StatusFlags)), "i"(StatusFlags)
        : "memory", "cc");
}

// Written by the break handlers. CS = DS in a .COM, so a store through CS
// reaches it from inside an interrupt, whatever DS the interrupted code had.
extern "C" {
[[gnu::used]] volatile uint8_t BreakFlag;
}

// The break handlers only raise the flag: no register and no status flag
// changes. The critical-error handler answers "fail" (AL = 3), so a disk
// error comes back from DOS as a failed call with carry set, instead of the
// Abort, Retry, Fail prompt, whose Abort would end the program with the
// break vectors still pointing into it.
asm(R"(
    .section .text.BreakHandler, "ax"
BreakHandler:
    movb $1, %cs:BreakFlag
    iretw
CriticalErrorHandler:
    movb $3, %al
    iretw
)");
extern "C" char BreakHandler[];
extern "C" char CriticalErrorHandler[];

struct Hook {
    uint8_t Number;
    const char* Handler;
};

static const Hook Hooks[] = {
    {BreakInterrupt, BreakHandler},
    {DosBreakInterrupt, BreakHandler},
    {DosCriticalErrorInterrupt, CriticalErrorHandler},
};
constexpr uint16_t HookCount = sizeof Hooks / sizeof Hooks[0];

static bool BreakWatchOn;
static FarAddress SavedVectors[HookCount];

void StartBreakWatch()
{
    if (BreakWatchOn) {
        return;
    }
    for (uint16_t i = 0; i < HookCount; ++i) {
        SavedVectors[i] = GetInterruptVector(Hooks[i].Number);
        SetInterruptVector(Hooks[i].Number, AddressOf(Hooks[i].Handler));
    }
    BreakWatchOn = true;
}

void StopBreakWatch()
{
    if (!BreakWatchOn) {
        return;
    }
    for (uint16_t i = 0; i < HookCount; ++i) {
        SetInterruptVector(Hooks[i].Number, SavedVectors[i]);
    }
    BreakWatchOn = false;
}

bool BreakRequested()
{
    return BreakFlag != 0;
}

void ClearBreakRequest()
{
    BreakFlag = 0;
}

void ExitProgram(uint8_t code)
{
    // The BIOS break vector would keep pointing into memory that DOS hands to
    // the next program.
    StopBreakWatch();
    Registers r{};
    r.AX = DosExit | code;
    CallInterrupt(DosInterrupt, r);
    __builtin_unreachable();
}

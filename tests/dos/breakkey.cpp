// BREAKKEY: stays resident and raises the BIOS break interrupt (1Bh) when F12
// is pressed, as the BIOS keyboard interrupt does for Ctrl-Break. DOSBox does
// not turn a host Ctrl+Pause into interrupt 1Bh, so a test presses F12 to
// send a program a real Ctrl-Break through the BIOS vector it hooked.
#include "platform/bios_services.h"
#include "platform/dos_services.h"
#include "platform/platform.h"

extern "C" {
[[gnu::used]] uint16_t OldKeyboardVector[2];  // offset, segment; the hook reads it
extern char BreakKeyHook[];
extern char __bss_end[];
}

// The keyboard interrupt: the scan code is read before the BIOS handler
// takes the key, which then runs as ever; on the make code of F12 the break
// interrupt follows, from inside the keyboard interrupt as on a real PC.
asm(R"(
    .section .text.BreakKeyHook, "ax"
    .globl BreakKeyHook
BreakKeyHook:
    pushw %ax
    inb $0x60, %al
    pushfw
    lcallw *%cs:OldKeyboardVector
    cmpb $0x58, %al
    jne 1f
    int $0x1B
1:
    popw %ax
    iretw
)");

extern "C" void BreakKeyMain()
{
    FarAddress old = GetInterruptVector(KeyboardHardwareInterrupt);
    OldKeyboardVector[0] = old.Offset;
    OldKeyboardVector[1] = old.Segment;
    SetInterruptVector(KeyboardHardwareInterrupt, AddressOf(BreakKeyHook));

    // Terminate and stay resident, keeping the program prefix, the code and
    // the data (the offsets count from the start of the prefix).
    Registers r{};
    r.AX = DosStayResident;
    r.DX = uint16_t((reinterpret_cast<uintptr_t>(__bss_end) + 15) / 16);
    CallInterrupt(DosInterrupt, r);
}

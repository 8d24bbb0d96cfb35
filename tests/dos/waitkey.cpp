// WAITKEY: waits for a key with a character and ends with that character's
// code as exit code. Keys without one (F12, arrows) are passed over, so a
// test can press them first.
// WAITKEY KEEP: waits until a key is in the BIOS buffer and leaves it there,
// for the program that runs next; exit code 0.
// While it waits, the first byte of the BIOS's intra-application area holds
// 'W': a harness that reads the PC's memory sees that the keys it sends from
// now on reach WAITKEY, not the shell before it (a break above all).
#include "platform/bios_services.h"
#include "platform/dos_services.h"
#include "platform/keys.h"
#include "platform/platform.h"

static bool AskedToKeep()
{
    static const char Keep[] = " KEEP";
    uint16_t segment = AddressOf(Keep).Segment;
    if (PeekByte(segment, CommandTail) < int(sizeof Keep) - 1)
        return false;
    for (uint16_t i = 0; i + 1 < int(sizeof Keep); ++i)
        if (PeekByte(segment, CommandTail + 1 + i) != uint8_t(Keep[i]))
            return false;
    return true;
}

static constexpr uint8_t WaitingMark = 'W';

[[noreturn]] static void EndWith(uint8_t exitCode)
{
    PokeByte(BiosDataSegment, BdaIntraApplicationArea, 0);
    ExitProgram(exitCode);
}

extern "C" void WaitKeyMain()
{
    PokeByte(BiosDataSegment, BdaIntraApplicationArea, WaitingMark);
    if (AskedToKeep()) {
        for (;;) {
            Registers r{};
            r.AX = KeyboardPeek;
            CallInterrupt(KeyboardInterrupt, r);
            if (!(r.Flags & ZeroFlag))
                EndWith(0);
        }
    }
    for (;;) {
        Registers r{};
        r.AX = KeyboardRead;
        CallInterrupt(KeyboardInterrupt, r);
        uint8_t character = uint8_t(r.AX);
        if (character != 0 && character != CharExtendedPrefix)
            EndWith(character);
    }
}

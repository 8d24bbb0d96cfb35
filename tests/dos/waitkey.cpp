// WAITKEY: waits for a key with a character and ends with that character's
// code as exit code. Keys without one (F12, arrows) are passed over, so a
// test can press them first.
// WAITKEY KEEP: waits until a key is in the BIOS buffer and leaves it there,
// for the program that runs next; exit code 0.
#include "bios_services.h"
#include "dos_services.h"
#include "keys.h"
#include "platform.h"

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

extern "C" void WaitKeyMain()
{
    if (AskedToKeep()) {
        for (;;) {
            Registers r{};
            r.AX = KeyboardPeek;
            CallInterrupt(KeyboardInterrupt, r);
            if (!(r.Flags & ZeroFlag))
                ExitProgram(0);
        }
    }
    for (;;) {
        Registers r{};
        r.AX = KeyboardRead;
        CallInterrupt(KeyboardInterrupt, r);
        uint8_t character = uint8_t(r.AX);
        if (character != 0 && character != CharExtendedPrefix)
            ExitProgram(character);
    }
}

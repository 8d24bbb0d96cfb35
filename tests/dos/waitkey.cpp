// WAITKEY: waits for a key with a character and ends with that character's
// code as exit code. Keys without one (F12, arrows) are passed over, so a
// test can press them first.
// WAITKEY KEEP: waits until a key is in the BIOS buffer and leaves it there,
// for the program that runs next; exit code 0.
#include "platform.h"

constexpr uint8_t KeyboardInterrupt = 0x16;
constexpr uint16_t ReadKey = 0x0000;   // AL = character, AH = scan code
constexpr uint16_t PeekKey = 0x0100;   // zero flag set while the buffer is empty
constexpr uint16_t ZeroFlag = 0x0040;
constexpr uint16_t CommandTail = 0x80;  // in the program segment prefix: length, text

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
            r.AX = PeekKey;
            CallInterrupt(KeyboardInterrupt, r);
            if (!(r.Flags & ZeroFlag))
                ExitProgram(0);
        }
    }
    for (;;) {
        Registers r{};
        r.AX = ReadKey;
        CallInterrupt(KeyboardInterrupt, r);
        uint8_t character = uint8_t(r.AX);
        if (character != 0 && character != 0xE0)
            ExitProgram(character);
    }
}

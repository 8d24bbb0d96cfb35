// WAITKEY: waits for a key with a character and ends with that character's
// code as exit code. Keys without one (F12, arrows) are passed over, so a
// test can press them first.
#include "platform.h"

extern "C" void WaitKeyMain()
{
    for (;;) {
        Registers r{};  // INT 16h function 00h: wait for a key, AL = character
        CallInterrupt(0x16, r);
        uint8_t character = uint8_t(r.AX);
        if (character != 0 && character != 0xE0)
            ExitProgram(character);
    }
}

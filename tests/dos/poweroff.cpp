// POWEROFF: ends the PC it runs on, the last command of an end-to-end run on
// QEMU, whose debug-exit port at F4h stops the emulator when written. DOS's
// buffers are written to the disk first, so that the floppy image holds every
// file the run wrote once the emulator has gone.
#include "tests/dos/dos_calls.h"

constexpr uint16_t DosDiskReset = 0x0D00;  // writes back all modified buffers
constexpr uint16_t DebugExitPort = 0xF4;

extern "C" void PowerOffMain()
{
    CallDos(DosDiskReset);
    OutPort8(DebugExitPort, 0);
    // Not on such a PC: back to DOS.
}

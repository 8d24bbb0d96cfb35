// The simulated DOS's calls: INT 21h, each function to the part that does
// it (dos_files.cpp, dos_memory.cpp) or done here (the INT 10h vector, the
// exits), its error the DOS way; the Ctrl-Break that DOS acts on at a call;
// INT 2Fh's release of the time slice.
#include "platform/sim/dos.h"

#include <algorithm>

#include "platform/sim/bios.h"
#include "platform/bios_services.h"
#include "platform/sim/pc.h"
#include "platform/sim/sim_error.h"

namespace sim {

// FreeDOS looks at the BIOS's note of a Ctrl-Break at every call but those of
// the interrupt vectors, as at a Ctrl-C typed at the console: it clears the
// note, echoes ^C and a line end and raises interrupt 23h. A program's handler
// that returns lets the call go on; DOS's own ends the program.
void Dos::ActOnNotedBreak()
{
    uint8_t& note = pc_.Conventional()[BiosDataSegment * 16 + BdaBreakFlag];
    if (!(note & BreakPressedBit))
        return;
    note &= ~BreakPressedBit;
    for (uint8_t c : {'^', 'C', '\r', '\n'})
        pc_.bios.Teletype(c);
    if (!pc_.cpu.BreakWatchOn()) {
        EndProgram();
        throw ProgramExit(DosBreakExitCode);
    }
    pc_.cpu.BreakInterrupt();
}

void Dos::Multiplex(Registers& r)
{
    if (r.AX != MultiplexReleaseTimeSlice)
        Fail("INT 2Fh AX=" + Hex(r.AX, 4) + " is not modelled");
    if (!multitasker_)
        return;
    ++slicesReleased_;
    r.AX &= 0xFF00;
    pc_.RestUntilInterrupt();
}

void Dos::Call(Registers& r)
{
    uint16_t function = r.AX & FunctionBits;
    uint16_t error = 0;
    ActOnNotedBreak();
    switch (function) {
    case DosCreate:
    case DosCreateNew:
    case DosOpen: {
        uint16_t handle = 0;
        error = function == DosOpen ? Open(r, handle) : Create(r, function == DosCreateNew, handle);
        if (!error)
            r.AX = handle;
        break;
    }
    case DosClose: error = Close(r.BX); break;
    case DosRead:
    case DosWrite: {
        uint16_t count = 0;
        error = function == DosRead ? Read(r, count) : Write(r, count);
        if (!error)
            r.AX = count;
        break;
    }
    case DosDelete: error = Delete(r); break;
    case DosSeek: {
        uint32_t position = 0;
        error = Seek(r, position);
        if (!error) {
            r.AX = uint16_t(position);
            r.DX = uint16_t(position >> 16);
        }
        break;
    }
    case DosDeviceInformation: {
        uint16_t information = 0;
        error = DeviceInformation(r, information);
        if (!error)
            r.AX = r.DX = information;
        break;
    }
    case DosSetVector:
    case DosGetVector:
        if (uint8_t(r.AX) != VideoInterrupt)
            Fail("INT 21h AX=" + Hex(r.AX, 4) + ": only the vector of INT 10h is modelled");
        if (function == DosSetVector) {
            pc_.SetVector(VideoInterrupt, {r.DS, r.DX});
        } else {
            FarAddress vector = pc_.Vector(VideoInterrupt);
            r.ES = vector.Segment;
            r.BX = vector.Offset;
        }
        return;  // neither function reports anything in the flags
    case DosStayResident:
        EndProgram(std::max<uint16_t>(r.DX, 6));  // DOS keeps at least the prefix's first 96 bytes
        throw ProgramExit(uint8_t(r.AX));
    case DosGetAttributes: {
        if (r.AX != DosGetAttributes)
            Fail("INT 21h AX=" + Hex(r.AX, 4) + " (set attributes) is not modelled");
        uint16_t attributes = 0;
        error = Attributes(r, attributes);
        if (!error)
            r.AX = r.CX = attributes;
        break;
    }
    case DosFreeMemory: error = FreeMemory(r.ES); break;
    case DosExit:
        EndProgram();
        throw ProgramExit(uint8_t(r.AX));
    case DosRename: error = Rename(r); break;
    default: Fail("INT 21h function " + Hex(uint8_t(r.AX >> 8), 2) + " is not modelled");
    }
    if (error) {
        r.AX = error;
        r.Flags |= CarryFlag;
    } else {
        r.Flags &= ~CarryFlag;
    }
}

}  // namespace sim

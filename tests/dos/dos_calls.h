// The DOS calls of the test programs, made straight through the register
// block, so that a test program needs none of the program code it may test.
#pragma once

#include "platform/dos_services.h"
#include "platform/platform.h"

// A DOS call with AX, BX, CX and, when data is given, DS:DX pointing at it;
// the registers as DOS gives them back.
inline Registers CallDos(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, const void* data = nullptr)
{
    Registers r{};
    r.AX = ax;
    r.BX = bx;
    r.CX = cx;
    if (data != nullptr) {
        FarAddress where = AddressOf(data);
        r.DS = where.Segment;
        r.DX = where.Offset;
    }
    CallInterrupt(DosInterrupt, r);
    return r;
}

inline bool Succeeded(const Registers& r)
{
    return (r.Flags & CarryFlag) == 0;
}

// A new file, or one cut to nothing, that holds count bytes of data: true
// when DOS created it, took every byte and closed it.
inline bool WriteWholeFile(const char* name, const void* data, uint16_t count)
{
    Registers r = CallDos(DosCreate, 0, DosNormalAttributes, name);
    if (!Succeeded(r))
        return false;
    uint16_t handle = r.AX;
    r = CallDos(DosWrite, handle, count, data);
    bool written = Succeeded(r) && r.AX == count;
    return Succeeded(CallDos(DosClose, handle)) && written;
}

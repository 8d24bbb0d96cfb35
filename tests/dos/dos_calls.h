// The DOS calls of the test programs, made straight through the register
// block, so that a test program needs none of the program code it may test.
#pragma once

#include "platform.h"

constexpr uint8_t DosInterrupt = 0x21;
constexpr uint16_t DosCreate = 0x3C00;  // CX = attributes, DS:DX = name
constexpr uint16_t DosOpen = 0x3D00;    // AL = access (0 read, 2 read and write), DS:DX = name
constexpr uint16_t DosClose = 0x3E00;   // BX = handle
constexpr uint16_t DosRead = 0x3F00;    // BX = handle, CX = count, DS:DX = buffer
constexpr uint16_t DosWrite = 0x4000;   // BX = handle, CX = count, DS:DX = buffer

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
    Registers r = CallDos(DosCreate, 0, 0, name);
    if (!Succeeded(r))
        return false;
    uint16_t handle = r.AX;
    r = CallDos(DosWrite, handle, count, data);
    bool written = Succeeded(r) && r.AX == count;
    return Succeeded(CallDos(DosClose, handle)) && written;
}

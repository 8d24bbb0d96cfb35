// DOS file services through interrupt 21h. DOS reports a failure with the
// carry flag; a transfer that moved fewer bytes than asked is one too.
#include "files.h"

#include "dos_services.h"
#include "platform.h"

namespace {

constexpr uint16_t LastStandardHandle = StandardPrinter;

}  // namespace

static void PointAt(Registers& r, const void* data)
{
    FarAddress address = AddressOf(data);
    r.DS = address.Segment;
    r.DX = address.Offset;
}

static bool CallDos(Registers& r)
{
    CallInterrupt(DosInterrupt, r);
    return !(r.Flags & CarryFlag);
}

static bool OpenWith(uint16_t function, const char* name, uint16_t& handle)
{
    Registers r{};
    r.AX = function;
    r.CX = DosNormalAttributes;
    PointAt(r, name);
    if (!CallDos(r))
        return false;
    handle = r.AX;
    return true;
}

bool CreateFile(const char* name, uint16_t& handle)
{
    return OpenWith(DosCreate, name, handle);
}

bool OpenFile(const char* name, uint16_t& handle)
{
    return OpenWith(DosOpen | DosAccessReadWrite, name, handle);
}

static bool Transfer(uint16_t function, uint16_t handle, const void* buffer, uint16_t count)
{
    // A DOS write of zero bytes would cut the file at its position instead.
    if (count == 0)
        return true;
    Registers r{};
    r.AX = function;
    r.BX = handle;
    r.CX = count;
    PointAt(r, buffer);
    return CallDos(r) && r.AX == count;
}

bool ReadFile(uint16_t handle, void* buffer, uint16_t count)
{
    return Transfer(DosRead, handle, buffer, count);
}

bool WriteFile(uint16_t handle, const void* buffer, uint16_t count)
{
    return Transfer(DosWrite, handle, buffer, count);
}

bool CloseFile(uint16_t handle)
{
    if (handle <= LastStandardHandle)
        return true;
    Registers r{};
    r.AX = DosClose;
    r.BX = handle;
    return CallDos(r);
}

bool DeleteFile(const char* name)
{
    Registers r{};
    r.AX = DosDelete;
    PointAt(r, name);
    return CallDos(r);
}

static bool Seek(uint16_t function, uint16_t handle, uint32_t& position)
{
    Registers r{};
    r.AX = function;
    r.BX = handle;
    if (!CallDos(r))
        return false;
    position = uint32_t(r.DX) << 16 | r.AX;
    return true;
}

bool FileSize(uint16_t handle, uint32_t& size)
{
    uint32_t start;
    return Seek(DosSeek | DosSeekFromEnd, handle, size) && Seek(DosSeek | DosSeekFromStart, handle, start);
}

bool IsCharacterDevice(uint16_t handle)
{
    Registers r{};
    r.AX = DosDeviceInformation;
    r.BX = handle;
    return CallDos(r) && (r.DX & DosCharacterDeviceBit);
}

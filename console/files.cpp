// DOS file services through interrupt 21h. DOS reports a failure with the
// carry flag; a transfer that moved fewer bytes than asked is one too.
#include "console/files.h"

#include "platform/dos_services.h"
#include "platform/platform.h"

namespace {

constexpr uint16_t LastStandardHandle = StandardPrinter;
constexpr uint16_t ScreenDeviceBits = DosCharacterDeviceBit | DosConsoleOutputBit;

}  // namespace

// The block of every call here. At a fixed address 16-bit code reaches its
// fields in fewer bytes than on the stack, and one routine loads it for all.
PROGRAM_STATE static Registers FileCall;

// DOS function with BX and CX (DS:DX the program's data when a buffer or a
// name goes with it); false when DOS reports a failure.
static bool CallDos(uint16_t function, uint16_t bx, uint16_t cx, const void* data)
{
    FileCall = Registers{};
    FileCall.AX = function;
    FileCall.BX = bx;
    FileCall.CX = cx;
    if (data != nullptr) {
        FarAddress address = AddressOf(data);
        FileCall.DS = address.Segment;
        FileCall.DX = address.Offset;
    }
    CallInterrupt(DosInterrupt, FileCall);
    return !(FileCall.Flags & CarryFlag);
}

// Some DOSes (DOSBox's) take * and ? in a name to open, create, delete or
// rename as a pattern and act on the first file that matches, or on every
// one; others refuse them. Such a name never reaches DOS, so a save or a
// load acts on the one file named or on none.
static bool IsPattern(const char* name)
{
    for (; *name != 0; ++name)
        if (*name == '*' || *name == '?')
            return true;
    return false;
}

// Creates or opens; the DOS error code, or 0 with the handle.
static uint16_t OpenWith(uint16_t function, const char* name, uint16_t& handle)
{
    if (IsPattern(name))
        return DosFileNotFound;
    if (!CallDos(function, 0, DosNormalAttributes, name))
        return FileCall.AX;
    handle = FileCall.AX;
    return 0;
}

bool CreateFile(const char* name, uint16_t& handle)
{
    return OpenWith(DosCreate, name, handle) == 0;
}

bool OpenFile(const char* name, uint16_t& handle)
{
    return OpenWith(DosOpen | DosAccessReadWrite, name, handle) == 0;
}

bool OpenFileToRead(const char* name, uint16_t& handle)
{
    return OpenWith(DosOpen | DosAccessRead, name, handle) == 0;
}

static bool Transfer(uint16_t function, uint16_t handle, const void* buffer, uint16_t count)
{
    // A DOS write of zero bytes would cut the file at its position instead.
    return count == 0 || (CallDos(function, handle, count, buffer) && FileCall.AX == count);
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
    return handle <= LastStandardHandle || CallDos(DosClose, handle, 0, nullptr);
}

bool DeleteFile(const char* name)
{
    return !IsPattern(name) && CallDos(DosDelete, 0, 0, name);
}

// To offset 0 from the origin of function; the position it leaves.
static bool Seek(uint16_t function, uint16_t handle, uint32_t& position)
{
    if (!CallDos(function, handle, 0, nullptr))
        return false;
    position = uint32_t(FileCall.DX) << 16 | FileCall.AX;
    return true;
}

bool FileSize(uint16_t handle, uint32_t& size)
{
    uint32_t start;
    return Seek(DosSeek | DosSeekFromEnd, handle, size) && Seek(DosSeek | DosSeekFromStart, handle, start);
}

static uint16_t DeviceInformation(uint16_t handle)
{
    return CallDos(DosDeviceInformation, handle, 0, nullptr) ? FileCall.DX : 0;
}

bool IsCharacterDevice(uint16_t handle)
{
    return DeviceInformation(handle) & DosCharacterDeviceBit;
}

bool IsScreen(uint16_t handle)
{
    return (DeviceInformation(handle) & ScreenDeviceBits) == ScreenDeviceBits;
}

static bool RenameFile(const char* from, const char* to)
{
    if (IsPattern(from) || IsPattern(to))
        return false;
    FileCall = Registers{};
    FileCall.AX = DosRename;
    FarAddress source = AddressOf(from);
    FileCall.DS = source.Segment;
    FileCall.DX = source.Offset;
    FarAddress target = AddressOf(to);
    FileCall.ES = target.Segment;
    FileCall.DI = target.Offset;
    CallInterrupt(DosInterrupt, FileCall);
    return !(FileCall.Flags & CarryFlag);
}

// A file of its own in the folder of name: the folder part of name (through
// its last \, / or :) and a name that nothing there has yet.
static bool CreateTemporaryBeside(const char* name, OutputFile& output)
{
    static const char Base[] = "~SAVING0.TMP";
    constexpr uint16_t DigitAt = 7;
    const char* folderEnd = name;
    for (const char* at = name; *at != 0; ++at)
        if (*at == '\\' || *at == '/' || *at == ':')
            folderEnd = at + 1;
    if (uint16_t(folderEnd - name) + sizeof Base > PathCapacity)
        return false;
    char* to = output.Temporary;
    for (const char* from = name; from != folderEnd;)
        *to++ = *from++;
    char* digit = to + DigitAt;
    for (const char* from = Base; (*to++ = *from++) != 0;) {
    }
    for (*digit = '0'; *digit <= '9'; ++*digit)
        if (OpenWith(DosCreateNew, output.Temporary, output.Handle) == 0)
            return true;
    return false;
}

bool CreateOutput(const char* name, bool deviceAllowed, OutputFile& output)
{
    output.Temporary[0] = 0;
    // An open for writing tells a new name from an existing file, and refuses
    // whatever cannot be written before anything is.
    uint16_t error = OpenWith(DosOpen | DosAccessWrite, name, output.Handle);
    if (error == DosFileNotFound) {
        output.Device = false;
        return OpenWith(DosCreateNew, name, output.Handle) == 0;
    }
    if (error != 0)
        return false;
    output.Device = IsCharacterDevice(output.Handle);
    if (output.Device && deviceAllowed)
        return true;
    CloseFile(output.Handle);
    return !output.Device && CreateTemporaryBeside(name, output);
}

bool FinishOutput(const char* name, OutputFile& output, bool written)
{
    bool whole = CloseFile(output.Handle) && written;
    if (output.Device)
        return whole;
    bool replacing = output.Temporary[0] != 0;
    if (!whole) {
        DeleteFile(replacing ? output.Temporary : name);
        return false;
    }
    if (!replacing)
        return true;
    if (!DeleteFile(name)) {
        DeleteFile(output.Temporary);
        return false;
    }
    // The old file's directory entry has just been freed, so the rename has
    // room; should it still fail, the new content stays under the temporary name.
    return RenameFile(output.Temporary, name);
}

bool IsDirectory(const char* name)
{
    return !IsPattern(name) && CallDos(DosGetAttributes, 0, 0, name) && (FileCall.CX & DosDirectoryAttribute);
}

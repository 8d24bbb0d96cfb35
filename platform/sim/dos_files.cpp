// The simulated DOS's file services: the handles, the files they hold open
// in the host folders, the character devices, and each drive's free space.
#include "platform/sim/dos.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "platform/sim/bios.h"
#include "platform/sim/pc.h"
#include "platform/sim/sim_error.h"

namespace sim {

namespace fs = std::filesystem;

constexpr uint16_t AttributeReadOnly = 0x01;
// Bit 3 stands for a volume label and bit 4 for a directory; Create refuses a request with either
// one set.
constexpr uint16_t AttributeVolumeOrDirectory = 0x18;

Dos::~Dos()
{
    // Devices keep fd at -1, so the descriptors to close are those of File handles. Dos cannot be
    // copied, which keeps two objects from closing the same descriptor.
    for (auto& h : handles_)
        if (h.kind == Kind::File)
            close(h.fd);
}

// From here on Write appends to redirected_ and a read of this handle is denied. The :: is needed
// because inside the class StandardOutput names the member function.
void Dos::RedirectStandardOutput() { handles_[::StandardOutput] = {Kind::Buffer, -1, false, true}; }

int Dos::OpenFiles() const
{
    int n = 0;
    for (const auto& h : handles_)
        n += h.kind == Kind::File;
    return n;
}

// Read-only means that owner, group and others all lack the write bit: 0444 & 0222 is 0, but 0644
// & 0222 is 0200. A path that stat cannot reach counts as writable, so callers test for existence
// themselves.
static bool IsReadOnly(const fs::path& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && (st.st_mode & 0222) == 0;
}

// The lowest closed slot wins. With the five standard handles open the first file gets 5, and a
// program that closes handle 1 gets 1 back at its next open.
std::optional<uint16_t> Dos::FreeHandle()
{
    for (uint16_t h = 0; h < HandleCount; ++h)
        if (handles_[h].kind == Kind::Closed)
            return h;
    return std::nullopt;
}

// The handle comes straight from a program's register, so the range is checked before the array is
// indexed.
Dos::Handle* Dos::Valid(uint16_t handle)
{
    if (handle >= HandleCount || handles_[handle].kind == Kind::Closed)
        return nullptr;
    return &handles_[handle];
}

// An empty result means success. The slot found is not reserved: it stays Closed until the caller
// stores a kind in it, so a caller that fails later has nothing to undo.
std::optional<uint16_t> Dos::ResolveForHandle(Registers& r, Resolved& target, uint16_t& handle)
{
    if (auto error = Resolve(ReadName(r.DS, r.DX), target))
        return error;
    auto free = FreeHandle();
    if (!free)
        return DosTooManyOpenFiles;
    handle = *free;
    return std::nullopt;
}

// Reads the size from the host file, so it has to run before the file is cut or removed. A drive
// without a limit, or a size that cannot be read, changes nothing.
void Dos::GiveBack(char drive, const fs::path& file)
{
    std::error_code error;
    uintmax_t size = fs::file_size(file, error);
    std::optional<uint64_t>& freeSpace = drives_[drive].freeSpace;
    if (freeSpace && !error)
        *freeSpace += size;
}

// 3Ch makes a new file or cuts an existing one to nothing; 5Bh only makes a new one.
uint16_t Dos::Create(Registers& r, bool mustBeNew, uint16_t& handle)
{
    if (r.CX & AttributeVolumeOrDirectory)
        return DosAccessDenied;
    Resolved target;
    if (auto error = ResolveForHandle(r, target, handle))
        return *error;
    if (target.device) {
        handles_[handle] = {*target.device, -1, true, true};
        return 0;
    }
    if (target.exists && mustBeNew)
        return DosFileExists;
    // These checks must precede open, whose O_TRUNC would already have emptied the file.
    if (target.exists && (fs::is_directory(target.host) || IsReadOnly(target.host)))
        return DosAccessDenied;
    if (target.exists)
        GiveBack(target.drive, target.host);
    // 0444 has no write bits, which is what IsReadOnly later reports as the read-only attribute.
    mode_t mode = (r.CX & AttributeReadOnly) ? 0444 : 0644;
    int fd = open(target.host.c_str(), O_RDWR | O_CREAT | O_TRUNC, mode);
    if (fd < 0)
        return DosAccessDenied;
    // open gives the mode only to a file that it makes; an existing file cut
    // to nothing takes the read-only attribute here. The handle still writes.
    if (target.exists && (r.CX & AttributeReadOnly))
        fchmod(fd, 0444);
    handles_[handle] = {Kind::File, fd, true, true, target.drive};
    return 0;
}

uint16_t Dos::Open(Registers& r, uint16_t& handle)
{
    // AL=42h, for example, gives 2, read and write, with the sharing bits dropped; 3 to 7 are
    // refused below.
    uint8_t access = uint8_t(r.AX) & 0x07;  // the sharing and inheritance bits are not modelled
    if (access > DosAccessReadWrite)
        return DosInvalidAccessCode;
    bool canRead = access != DosAccessWrite, canWrite = access != DosAccessRead;
    Resolved target;
    if (auto error = ResolveForHandle(r, target, handle))
        return *error;
    if (target.device) {
        handles_[handle] = {*target.device, -1, canRead, canWrite};
        return 0;
    }
    if (!target.exists)
        return DosFileNotFound;
    if (fs::is_directory(target.host))
        return DosAccessDenied;
    // A read-only file can still be opened for reading alone.
    if (canWrite && IsReadOnly(target.host))
        return DosAccessDenied;
    int fd = open(target.host.c_str(), canRead && canWrite ? O_RDWR : canWrite ? O_WRONLY
                                                                               : O_RDONLY);
    if (fd < 0)
        return DosAccessDenied;
    handles_[handle] = {Kind::File, fd, canRead, canWrite, target.drive};
    return 0;
}

uint16_t Dos::Read(Registers& r, uint16_t& count)
{
    Handle* h = Valid(r.BX);
    if (!h)
        return DosInvalidHandle;
    if (!h->canRead)
        return DosAccessDenied;
    count = 0;
    switch (h->kind) {
    case Kind::Null:
    case Kind::Printer: return 0;
    case Kind::Serial: return DosReadFault;
    case Kind::File: {
        std::vector<uint8_t> data(r.CX);
        ssize_t got = read(h->fd, data.data(), data.size());
        if (got < 0)
            return DosAccessDenied;
        // The offset wraps within the segment: with DX=FFFFh the second byte lands at DS:0000.
        // Near the end of the file got is smaller than CX, and just those bytes are stored.
        for (ssize_t i = 0; i < got; ++i)
            pc_.WriteByte(r.DS, uint16_t(r.DX + i), data[i]);
        count = uint16_t(got);
        return 0;
    }
    // Only the console gets here: Valid turns closed handles away, and the redirected buffer has
    // canRead false.
    default: Fail("reading from the DOS console (CON or standard input) is not modelled");
    }
}

void Dos::WriteConsole(uint8_t character)
{
    // The loop tests after writing, so a tab moves at least one column: from column 5 it writes
    // three spaces, from column 8 eight, up to 16. The low byte of the cursor position is the
    // column.
    if (character == '\t') {
        // CON expands a tab to the next multiple of 8 columns.
        do
            pc_.bios.Teletype(' ');
        while ((pc_.bios.CursorPosition(0) & 0xFF) % 8 != 0);
        return;
    }
    pc_.bios.Teletype(character);
}

uint16_t Dos::Write(Registers& r, uint16_t& count)
{
    Handle* h = Valid(r.BX);
    if (!h)
        return DosInvalidHandle;
    if (!h->canWrite)
        return DosAccessDenied;
    count = 0;
    // The bytes are copied out of simulated memory first, so each kind of handle below works on
    // the same data, with offsets wrapping as in Read.
    std::vector<uint8_t> data(r.CX);
    for (uint16_t i = 0; i < r.CX; ++i)
        data[i] = pc_.ReadByte(r.DS, uint16_t(r.DX + i));
    switch (h->kind) {
    case Kind::Null: count = r.CX; return 0;
    case Kind::Buffer:
        redirected_.append(data.begin(), data.end());
        count = r.CX;
        return 0;
    case Kind::Printer:
        printed_.append(data.begin(), data.end());
        count = r.CX;
        return 0;
    case Kind::Serial: return DosWriteFault;
    case Kind::Console:
        for (uint8_t c : data)
            WriteConsole(c);
        count = r.CX;
        return 0;
    case Kind::File: {
        off_t position = lseek(h->fd, 0, SEEK_CUR);
        if (r.CX == 0)  // a write of no bytes sets the file's length to the position
            return ftruncate(h->fd, position) == 0 ? 0 : DosAccessDenied;
        struct stat st;
        fstat(h->fd, &st);
        uint64_t take = r.CX;
        if (std::optional<uint64_t>& freeSpace = drives_[h->drive].freeSpace) {
            // Only bytes beyond the present end of the file take room on the disk.
            uint64_t size = uint64_t(st.st_size), from = uint64_t(position);
            // With a size of 100, 10 bytes free and the position at 90, the limit is 110: a write
            // of 30 takes 20 bytes. Ten of them overwrite old data and cost nothing, the other ten
            // use up the free space.
            uint64_t limit = size + *freeSpace;
            take = limit > from ? std::min<uint64_t>(r.CX, limit - from) : 0;
            if (from + take > size)
                *freeSpace -= from + take - size;
        }
        ssize_t put = write(h->fd, data.data(), take);
        if (put < 0)
            return DosAccessDenied;
        count = uint16_t(put);
        return 0;
    }
    default: return DosInvalidHandle;
    }
}

uint16_t Dos::Close(uint16_t handle)
{
    Handle* h = Valid(handle);
    if (!h)
        return DosInvalidHandle;
    // Devices have no descriptor to close. Resetting the slot afterwards makes it Closed, so
    // FreeHandle can hand it out again, standard handles included.
    if (h->kind == Kind::File)
        close(h->fd);
    *h = Handle{};
    return 0;
}

uint16_t Dos::Delete(Registers& r)
{
    Resolved target;
    if (auto error = Resolve(ReadName(r.DS, r.DX), target))
        return *error;
    if (target.device)
        return DosAccessDenied;
    if (!target.exists)
        return DosFileNotFound;
    // The host's unlink goes by the folder's permissions, not the file's write bits, so the
    // read-only attribute has to be enforced here.
    if (fs::is_directory(target.host) || IsReadOnly(target.host))
        return DosAccessDenied;
    GiveBack(target.drive, target.host);
    return unlink(target.host.c_str()) == 0 ? 0 : DosAccessDenied;
}

// DS:DX the old name, ES:DI the new one, which must not exist yet; a file may
// move to another folder of the drive.
uint16_t Dos::Rename(Registers& r)
{
    Resolved from, to;
    if (auto error = Resolve(ReadName(r.DS, r.DX), from))
        return *error;
    if (auto error = Resolve(ReadName(r.ES, r.DI), to))
        return *error;
    if (from.device || to.device)
        return DosAccessDenied;
    if (from.drive != to.drive)
        return DosNotSameDevice;
    if (!from.exists)
        return DosFileNotFound;
    // The host's rename would silently replace an existing file. Names are matched without regard
    // to case, so a new name that differs from the old one in case alone also counts as existing.
    if (to.exists)
        return DosAccessDenied;
    std::error_code error;
    fs::rename(from.host, to.host, error);
    return error ? DosAccessDenied : 0;
}

uint16_t Dos::Seek(Registers& r, uint32_t& position)
{
    uint8_t origin = uint8_t(r.AX);
    if (origin > DosSeekFromEnd)
        return DosInvalidFunction;
    Handle* h = Valid(r.BX);
    if (!h)
        return DosInvalidHandle;
    // Devices have no position: a seek on one succeeds and reports 0.
    if (h->kind != Kind::File) {
        position = 0;
        return 0;
    }
    // CX:DX is one signed 32-bit number: FFFFh:FFF6h is -10.
    int32_t distance = int32_t(uint32_t(r.CX) << 16 | r.DX);
    off_t base = origin == DosSeekFromStart ? 0 : lseek(h->fd, 0, origin == DosSeekFromCurrent ? SEEK_CUR : SEEK_END);
    // From the start the distance is taken as unsigned, so it cannot be negative there. From the
    // end of a 100-byte file -10 gives 90; from a current position of 4 it gives -6, which is
    // refused. A target past the end is allowed.
    off_t target = origin == DosSeekFromStart ? off_t(uint32_t(distance)) : base + distance;
    if (target < 0)
        return DosSeekError;
    position = uint32_t(lseek(h->fd, target, SEEK_SET));
    return 0;
}

// IOCTL 4400h: bit 7 tells a character device from a file. For a device
// the low bits say what it is (0 and 1 console input and output, 2 NUL,
// 6 no end of input yet); for a file they hold the drive, 2 for C.
uint16_t Dos::DeviceInformation(Registers& r, uint16_t& information)
{
    if (uint8_t(r.AX) != 0)
        Fail("INT 21h function 44h subfunction " + Hex(uint8_t(r.AX), 2) + " is not modelled");
    Handle* h = Valid(r.BX);
    if (!h)
        return DosInvalidHandle;
    // A redirected standard output falls to the default along with files: bit 7 is clear, so a
    // program that asks sees a file instead of the screen.
    switch (h->kind) {
    case Kind::Console: information = 0x80D3; break;
    case Kind::Null: information = 0x8084; break;
    case Kind::Printer: information = 0x80A0; break;
    case Kind::Serial: information = 0x80C0; break;
    default: information = 0x0002;
    }
    return 0;
}

uint16_t Dos::Attributes(Registers& r, uint16_t& attributes)
{
    Resolved target;
    if (auto error = Resolve(ReadName(r.DS, r.DX), target))
        return *error;
    if (target.device || !target.exists)
        return DosFileNotFound;
    // The directory test comes first, so a folder without write bits is reported as a directory,
    // not as read-only.
    attributes = fs::is_directory(target.host) ? DosDirectoryAttribute
                 : IsReadOnly(target.host)     ? DosReadOnlyAttribute
                                               : DosNormalAttributes;
    return 0;
}

}  // namespace sim

#include "dos.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "bios.h"
#include "bios_services.h"
#include "pc.h"
#include "sim_error.h"

namespace sim {

namespace fs = std::filesystem;

constexpr uint16_t AttributeReadOnly = 0x01;
constexpr uint16_t AttributeVolumeOrDirectory = 0x18;
constexpr size_t MaxPathLength = 128;

Dos::~Dos()
{
    for (auto& h : handles_)
        if (h.kind == Kind::File)
            close(h.fd);
}

void Dos::RedirectStandardOutput() { handles_[::StandardOutput] = {Kind::Buffer, -1, false, true}; }

int Dos::OpenFiles() const
{
    int n = 0;
    for (const auto& h : handles_)
        n += h.kind == Kind::File;
    return n;
}

std::string Dos::ReadName(uint16_t segment, uint16_t offset)
{
    std::string name;
    for (size_t i = 0; i < MaxPathLength; ++i) {
        char c = char(pc_.ReadByte(segment, uint16_t(offset + i)));
        if (c == 0)
            return name;
        name += c;
    }
    return name;  // longer than DOS takes: fails as an invalid path below
}

static bool IsReadOnly(const fs::path& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && (st.st_mode & 0222) == 0;
}

static std::string Upper(std::string s)
{
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return s;
}

// A name component as DOS keeps it: upper case, the base name cut to 8
// characters and the extension to 3. Empty when the component cannot be a
// DOS name.
static std::string DosComponent(const std::string& component)
{
    constexpr std::string_view invalid = "\"*+,/:;<=>?[\\]| ";
    size_t dot = component.find('.');
    std::string base = component.substr(0, dot);
    std::string extension = dot == std::string::npos ? "" : component.substr(dot + 1);
    if (base.empty() || extension.find('.') != std::string::npos)
        return "";
    for (char c : component)
        if ((unsigned char)c < 0x20 || (c != '.' && invalid.find(c) != std::string_view::npos))
            return "";
    std::string name = Upper(base.substr(0, 8));
    if (!extension.empty())
        name += "." + Upper(extension.substr(0, 3));
    return name;
}

// The device that a base name stands for, if any.
std::optional<Dos::Kind> Dos::DeviceNamed(const std::string& base)
{
    if (base == "CON")
        return Kind::Console;
    if (base == "NUL")
        return Kind::Null;
    if (base == "PRN" || base == "LPT1" || base == "LPT2" || base == "LPT3")
        return Kind::Printer;
    if (base == "AUX" || base == "COM1" || base == "COM2" || base == "COM3" || base == "COM4")
        return Kind::Serial;
    return std::nullopt;
}

// The host entry in a folder whose name, in upper case, is this DOS name.
static std::optional<fs::path> FindEntry(const fs::path& folder, const std::string& dosName)
{
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error))
        if (Upper(entry.path().filename().string()) == dosName)
            return entry.path();
    return std::nullopt;
}

void Dos::AddDrive(char letter, const fs::path& folder, std::optional<uint64_t> freeBytes)
{
    drives_[Upper(std::string(1, letter))[0]] = {folder, freeBytes};
}

std::optional<uint16_t> Dos::Resolve(const std::string& name, Resolved& out)
{
    std::string path = name;
    if (path.size() >= MaxPathLength)
        return DosPathNotFound;
    out.drive = 'C';
    if (path.size() >= 2 && path[1] == ':') {
        out.drive = Upper(path.substr(0, 1))[0];
        path = path.substr(2);
    }
    auto drive = drives_.find(out.drive);
    if (out.drive == 'C' && (drive == drives_.end() || drive->second.folder.empty()))
        Fail("a DOS file service was called but the test gave this Pc no disk folder (dos.SetFolder)");
    if (drive == drives_.end())
        return DosPathNotFound;
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t i = 0; i <= path.size(); ++i)
        if (i == path.size() || path[i] == '\\' || path[i] == '/') {
            parts.push_back(path.substr(start, i - start));
            start = i + 1;
        }
    if (parts.size() > 1 && parts.front().empty())
        parts.erase(parts.begin());  // from the root, which is the current directory
    if (parts.back().empty())
        return DosFileNotFound;

    std::vector<fs::path> folders{drive->second.folder};
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        if (parts[i] == ".")
            continue;
        if (parts[i] == "..") {
            if (folders.size() == 1)
                return DosPathNotFound;
            folders.pop_back();
            continue;
        }
        std::string component = DosComponent(parts[i]);
        auto found = component.empty() ? std::nullopt : FindEntry(folders.back(), component);
        if (!found || !fs::is_directory(*found))
            return DosPathNotFound;
        folders.push_back(*found);
    }
    std::string last = DosComponent(parts.back());
    if (last.empty())
        return DosPathNotFound;
    if (auto device = DeviceNamed(last.substr(0, last.find('.')))) {
        out.device = device;
        return std::nullopt;
    }
    auto found = FindEntry(folders.back(), last);
    out.exists = found.has_value();
    out.host = found ? *found : folders.back() / last;
    return std::nullopt;
}

std::optional<uint16_t> Dos::FreeHandle()
{
    for (uint16_t h = 0; h < HandleCount; ++h)
        if (handles_[h].kind == Kind::Closed)
            return h;
    return std::nullopt;
}

Dos::Handle* Dos::Valid(uint16_t handle)
{
    if (handle >= HandleCount || handles_[handle].kind == Kind::Closed)
        return nullptr;
    return &handles_[handle];
}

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
    if (target.exists && (fs::is_directory(target.host) || IsReadOnly(target.host)))
        return DosAccessDenied;
    if (target.exists)
        GiveBack(target.drive, target.host);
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
        for (ssize_t i = 0; i < got; ++i)
            pc_.WriteByte(r.DS, uint16_t(r.DX + i), data[i]);
        count = uint16_t(got);
        return 0;
    }
    default: Fail("reading from the DOS console (CON or standard input) is not modelled");
    }
}

void Dos::WriteConsole(uint8_t character)
{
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
    if (h->kind != Kind::File) {
        position = 0;
        return 0;
    }
    int32_t distance = int32_t(uint32_t(r.CX) << 16 | r.DX);
    off_t base = origin == DosSeekFromStart ? 0 : lseek(h->fd, 0, origin == DosSeekFromCurrent ? SEEK_CUR : SEEK_END);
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
    switch (h->kind) {
    case Kind::Console: information = 0x80D3; break;
    case Kind::Null: information = 0x8084; break;
    case Kind::Printer: information = 0x80A0; break;
    case Kind::Serial: information = 0x80C0; break;
    default: information = 0x0002;
    }
    return 0;
}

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

// The shell's own memory comes first; code run straight on the PC, not as a
// program that a test starts, runs in the shell's place.
void Dos::PowerOn()
{
    blocks_ = {{ArenaStart, uint16_t(ArenaEnd - ArenaStart), 0}};
    running_.clear();
    StartProgram("", ShellParagraphs);
}

void Dos::MergeFreeBlocks()
{
    for (size_t i = 0; i + 1 < blocks_.size();) {
        if (blocks_[i].Owner == 0 && blocks_[i + 1].Owner == 0) {
            blocks_[i].Paragraphs = uint16_t(blocks_[i].Paragraphs + blocks_[i + 1].Paragraphs);
            blocks_.erase(blocks_.begin() + long(i + 1));
        } else {
            ++i;
        }
    }
}

// First fit, as DOS allocates by default; 0 paragraphs takes the largest
// free block whole, as DOS gives it to a program it loads.
std::optional<uint16_t> Dos::Allocate(uint16_t paragraphs, uint16_t owner)
{
    auto chosen = blocks_.end();
    for (auto b = blocks_.begin(); b != blocks_.end(); ++b) {
        if (b->Owner != 0)
            continue;
        if (paragraphs == 0 ? chosen == blocks_.end() || b->Paragraphs > chosen->Paragraphs
                            : b->Paragraphs >= paragraphs && chosen == blocks_.end())
            chosen = b;
    }
    if (chosen == blocks_.end())
        return std::nullopt;
    if (paragraphs != 0 && chosen->Paragraphs > paragraphs) {
        MemoryBlock rest{uint16_t(chosen->Segment + paragraphs), uint16_t(chosen->Paragraphs - paragraphs), 0};
        chosen->Paragraphs = paragraphs;
        chosen = blocks_.insert(chosen + 1, rest) - 1;
    }
    chosen->Owner = owner;
    return chosen->Segment;
}

void Dos::StartProgram(const std::string& commandTail, uint16_t paragraphs)
{
    if (commandTail.size() > 126)
        Fail("a command tail of " + std::to_string(commandTail.size()) + " characters; DOS takes 126");
    // The environment comes first and the program gets what is left, so the
    // owner, the program's segment, is known only once both are placed.
    constexpr uint16_t Placing = 0xFFFF;
    auto environment = Allocate(EnvironmentParagraphs, Placing);
    auto program = environment ? Allocate(paragraphs, Placing) : std::nullopt;
    if (!program)
        Fail("no free memory to start a program in");
    for (auto& b : blocks_)
        if (b.Owner == Placing)
            b.Owner = *program;
    psp_ = *program;
    running_.push_back(psp_);
    auto& memory = pc_.Conventional();
    uint32_t prefix = uint32_t(psp_) * 16;
    std::fill_n(memory.begin() + prefix, 256, 0);
    memory[prefix] = 0xCD;  // INT 20h, the old way to end
    memory[prefix + 1] = 0x20;
    memory[prefix + PrefixEnvironment] = uint8_t(*environment);
    memory[prefix + PrefixEnvironment + 1] = uint8_t(*environment >> 8);
    memory[prefix + CommandTail] = uint8_t(commandTail.size());
    std::copy(commandTail.begin(), commandTail.end(), memory.begin() + prefix + CommandTail + 1);
    memory[prefix + CommandTail + 1 + commandTail.size()] = '\r';
    const std::string variables("COMSPEC=C:\\COMMAND.COM\0\0", 24);
    std::copy(variables.begin(), variables.end(), memory.begin() + uint32_t(*environment) * 16);
}

void Dos::EndProgram(std::optional<uint16_t> residentParagraphs)
{
    if (running_.size() <= 1)
        return;  // the shell goes on
    for (auto b = blocks_.begin(); b != blocks_.end(); ++b) {
        if (b->Owner != psp_)
            continue;
        if (!residentParagraphs) {
            b->Owner = 0;
        } else if (b->Segment == psp_ && b->Paragraphs > *residentParagraphs) {
            MemoryBlock rest{uint16_t(b->Segment + *residentParagraphs), uint16_t(b->Paragraphs - *residentParagraphs), 0};
            b->Paragraphs = *residentParagraphs;
            blocks_.insert(b + 1, rest);
            break;
        }
    }
    MergeFreeBlocks();
    running_.pop_back();
    psp_ = running_.back();
}

uint16_t Dos::FreeMemory(uint16_t segment)
{
    for (auto& b : blocks_)
        if (b.Segment == segment && b.Owner != 0) {
            b.Owner = 0;
            MergeFreeBlocks();
            return 0;
        }
    return DosInvalidMemoryBlock;
}

uint16_t Dos::Attributes(Registers& r, uint16_t& attributes)
{
    Resolved target;
    if (auto error = Resolve(ReadName(r.DS, r.DX), target))
        return *error;
    if (target.device || !target.exists)
        return DosFileNotFound;
    attributes = fs::is_directory(target.host) ? DosDirectoryAttribute
                 : IsReadOnly(target.host)     ? DosReadOnlyAttribute
                                               : DosNormalAttributes;
    return 0;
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

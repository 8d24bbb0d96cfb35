// DOS (INT 21h) as far as the programs use it: files in a host folder that
// stands for the current directory of drive C (and one for each other drive
// that a test adds, each with its own free space), the character devices, the
// standard handles, the memory blocks of the programs (each with its prefix,
// command tail and environment), the INT 10h vector, and the program exit,
// also the one that stays resident. Errors come back the DOS way: carry
// set, the error code in AX. The read-only attribute is the host file's write
// bits, checked here, so it holds also when the tests run as root.
//
// The devices answer to their names in any folder and with any extension:
// CON (the screen; reading a typed line is not modelled), NUL (takes every
// byte, reads as the end of a file), PRN and LPT1 to LPT3 (a printer that
// keeps what it is sent and has nothing to read), AUX and COM1 to COM4 (a
// serial port with nothing attached: every transfer fails as DOS reports a
// device that does not answer once the critical-error handler says "fail").
//
// Like FreeDOS, it acts on a Ctrl-Break that the BIOS has noted and nobody
// has cleared, at the next call.
//
// One class, its code a file a job: the calls (dos.cpp), the names
// (dos_names.cpp), the handles and files (dos_files.cpp), the memory and the
// programs' start and end (dos_memory.cpp).
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/dos_services.h"
#include "platform/platform.h"

namespace sim {

class Pc;

// The exit code that the shell (FreeCOM) reports for a program that DOS's
// own break handler ended.
constexpr uint8_t DosBreakExitCode = 3;

// A block of conventional memory as DOS hands it out: its first paragraph
// (the one after DOS's own header), its length and the prefix segment of
// the program that owns it, 0 when it is free.
struct MemoryBlock {
    uint16_t Segment;
    uint16_t Paragraphs;
    uint16_t Owner;
    bool operator==(const MemoryBlock&) const = default;
};

// Where DOS hands out memory: above DOS itself, below the segments of the
// host buffers (pc.h).
constexpr uint16_t ArenaStart = 0x0800;
constexpr uint16_t ArenaEnd = 0x2000;
constexpr uint16_t EnvironmentParagraphs = 4;
constexpr uint16_t ShellParagraphs = 0x100;

class Dos {
public:
    explicit Dos(Pc& pc) : pc_(pc) {}
    ~Dos();
    Dos(const Dos&) = delete;
    Dos& operator=(const Dos&) = delete;

    void SetFolder(const std::filesystem::path& folder) { drives_['C'].folder = folder; }
    // Another drive (A, B, D...) in a folder of its own, with as many free
    // bytes as given, or room without end.
    void AddDrive(char letter, const std::filesystem::path& folder, std::optional<uint64_t> freeBytes);

    // Standard output to a buffer the test reads, instead of the screen.
    void RedirectStandardOutput();
    const std::string& StandardOutput() const { return redirected_; }
    // Drive C takes only this many more bytes; a write beyond gets fewer
    // bytes than it asked for, as DOS reports a full disk. A file deleted or
    // cut to nothing gives its bytes back.
    void SetFreeSpace(uint64_t bytes) { drives_['C'].freeSpace = bytes; }
    const std::string& Printed() const { return printed_; }  // what PRN and LPTn were sent
    int OpenFiles() const;                                   // handles open on files, not devices

    // Power-on: all memory free but the shell's, which has a prefix and an
    // environment like any program's.
    void PowerOn();
    // A program started with this command tail (" /R FONT.FNT"): an
    // environment block and, for the program, the largest free block (or
    // one of this many paragraphs), whose first 256 bytes are its prefix.
    void StartProgram(const std::string& commandTail, uint16_t paragraphs = 0);
    // The program's end, back to the one that started it: its memory is
    // freed, or, for a program that stays resident, its block cut to this
    // many paragraphs and its environment kept. The shell never ends.
    void EndProgram(std::optional<uint16_t> residentParagraphs = std::nullopt);
    uint16_t ProgramSegment() const { return psp_; }
    const std::vector<MemoryBlock>& Blocks() const { return blocks_; }

    void Call(Registers& r);  // INT 21h

    // INT 2Fh, the multiplex interrupt: only function 1680h, release the
    // time slice. Plain DOS leaves it as it came; under a multitasker (one
    // that a test starts) AL comes back 0 and the other programs run until
    // the next interrupt (the timer's tick, or a key for this program).
    void Multiplex(Registers& r);
    void StartMultitasker() { multitasker_ = true; }
    uint64_t TimeSlicesReleased() const { return slicesReleased_; }

private:
    enum class Kind { Closed,
                      Console,
                      Null,
                      Printer,
                      Serial,
                      Buffer,
                      File };
    struct Handle {
        Kind kind = Kind::Closed;
        int fd = -1;
        bool canRead = false;
        bool canWrite = false;
        char drive = 'C';
    };
    struct Drive {
        std::filesystem::path folder;  // its root, which is also its current directory
        std::optional<uint64_t> freeSpace;
    };
    struct Resolved {
        char drive = 'C';
        std::filesystem::path host;  // the file, or where a new one goes
        bool exists = false;
        std::optional<Kind> device;  // CON, NUL, PRN, AUX and their numbered names
    };
    static constexpr int HandleCount = 20;

    // The names (dos_names.cpp).
    static std::optional<Kind> DeviceNamed(const std::string& base);
    std::string ReadName(uint16_t segment, uint16_t offset);
    std::optional<uint16_t> Resolve(const std::string& name, Resolved& out);

    // The handles and files (dos_files.cpp).
    std::optional<uint16_t> FreeHandle();
    Handle* Valid(uint16_t handle);
    // The name at DS:DX, and the free handle that the file or device will
    // take once it is open.
    std::optional<uint16_t> ResolveForHandle(Registers& r, Resolved& target, uint16_t& handle);
    uint16_t Create(Registers& r, bool mustBeNew, uint16_t& handle);
    uint16_t Open(Registers& r, uint16_t& handle);
    uint16_t Read(Registers& r, uint16_t& count);
    uint16_t Write(Registers& r, uint16_t& count);
    uint16_t Close(uint16_t handle);
    uint16_t Delete(Registers& r);
    uint16_t Rename(Registers& r);
    void GiveBack(char drive, const std::filesystem::path& file);
    uint16_t Seek(Registers& r, uint32_t& position);
    uint16_t DeviceInformation(Registers& r, uint16_t& information);
    uint16_t Attributes(Registers& r, uint16_t& attributes);
    void WriteConsole(uint8_t character);

    // The memory (dos_memory.cpp).
    uint16_t FreeMemory(uint16_t segment);
    std::optional<uint16_t> Allocate(uint16_t paragraphs, uint16_t owner);
    void MergeFreeBlocks();

    // The calls (dos.cpp).
    void ActOnNotedBreak();

    Pc& pc_;
    std::map<char, Drive> drives_;
    std::array<Handle, HandleCount> handles_{{{Kind::Console, -1, true, true},
                                              {Kind::Console, -1, true, true},
                                              {Kind::Console, -1, true, true},
                                              {Kind::Serial, -1, true, true},
                                              {Kind::Printer, -1, false, true}}};
    std::string redirected_;
    std::string printed_;
    std::vector<MemoryBlock> blocks_;
    uint16_t psp_ = 0;
    std::vector<uint16_t> running_;  // prefix segments, the shell first
    bool multitasker_ = false;
    uint64_t slicesReleased_ = 0;
};

}  // namespace sim

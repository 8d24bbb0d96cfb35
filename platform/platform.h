// The PC under the programs: I/O ports, memory at segment:offset, the interrupt
// flag, BIOS and DOS calls through a register block, the processor test and the
// program exit. Two backends implement it: platform/dos (real mode) and
// platform/host (the host build's, on the simulated PC of platform/sim).
// Nothing else knows which.
#pragma once

#include <stdint.h>

// Per backend: PROGRAM_STATE, IMAGE_TAIL and COMPILED_CODE_MODE. The one bare
// include of the tree: each backend has a backend.h (platform/dos/, and
// platform/host/ in the host build), and the build's include path
// names the folder of the one it is compiled for.
#include "backend.h"

// Program-wide mutable state is declared with PROGRAM_STATE in front, e.g.
//   PROGRAM_STATE uint8_t FontTable[3568];
// so that every run of a program starts with all of it zero, as the DOS
// start-up guarantees for a .COM.

// A real-mode address.
struct FarAddress {
    uint16_t Segment;
    uint16_t Offset;
};

// The register block of BIOS and DOS calls: every register is loaded from it
// before the interrupt and stored back into it afterwards.
struct Registers {
    uint16_t AX, BX, CX, DX, BP, SI, DI, DS, ES, Flags;
};

// Flags of the block: BIOS and DOS report with these.
constexpr uint16_t CarryFlag = 0x0001;  // a DOS call failed; the error code is in AX
constexpr uint16_t ZeroFlag = 0x0040;

// A BIOS or DOS function is named in the form a caller loads AX with; these
// bits of AX are AH, the function number.
constexpr uint16_t FunctionBits = 0xFF00;

// I/O ports.
uint8_t InPort8(uint16_t port);
uint16_t InPort16(uint16_t port);
void OutPort8(uint16_t port, uint8_t value);
void OutPort16(uint16_t port, uint16_t value);  // low byte to port, high byte to port + 1
// One repeated string output (REP OUTSB): count bytes from data, in order.
void OutPortString8(uint16_t port, const uint8_t* data, uint16_t count);

// Memory at segment:offset (screen memory, the VGA window, the BIOS data area).
uint8_t PeekByte(uint16_t segment, uint16_t offset);
uint16_t PeekWord(uint16_t segment, uint16_t offset);
void PokeByte(uint16_t segment, uint16_t offset, uint8_t value);
void PokeWord(uint16_t segment, uint16_t offset, uint16_t value);
void FillWords(uint16_t segment, uint16_t offset, uint16_t value, uint16_t count);
// Word moves inside one segment; overlapping ranges are handled (for scrolling).
void MoveWords(uint16_t segment, uint16_t toOffset, uint16_t fromOffset, uint16_t count);
void CopyFromFar(void* to, uint16_t segment, uint16_t offset, uint16_t count);
void CopyToFar(uint16_t segment, uint16_t offset, const void* from, uint16_t count);

// The real-mode address of the program's own data, for BIOS and DOS calls that
// take a buffer in ES:DX or DS:DX.
FarAddress AddressOf(const void* data);

// The maskable-interrupt flag (CLI / STI).
void DisableInterrupts();
void EnableInterrupts();
// STI, then HLT: the processor rests until the next interrupt (the timer's
// 18.2 times a second, or a key's) has run.
void WaitForInterrupt();

// INT number with the register block.
void CallInterrupt(uint8_t number, Registers& registers);

// PUSH SP then POP: true when the popped value equals SP, i.e. the processor
// pushes the value SP had before the push (80286 and later).
bool PushSpKeepsValue();

// Ctrl-Break: while the watch is on, the BIOS break interrupt (1Bh) and DOS's
// Ctrl-C interrupt (23h) only set a flag, and DOS's critical-error interrupt
// (24h) answers "fail", so a disk error ends the DOS call with carry set
// instead of asking the user; the previous vectors come back with
// StopBreakWatch.
void StartBreakWatch();
void StopBreakWatch();
bool BreakRequested();
void ClearBreakRequest();

// Ends the program with an exit code (DOS function 4Ch). Does not return.
[[noreturn]] void ExitProgram(uint8_t code);

// The segment of the program segment prefix, which DOS builds in front of
// the program: its environment segment at 2Ch, the command tail at 80h.
uint16_t ProgramSegment();

// Interrupt vectors (DOS functions 35h and 25h).
FarAddress GetInterruptVector(uint8_t number);
void SetInterruptVector(uint8_t number, FarAddress handler);

// Frees a memory block that DOS gave, named by its segment (function 49h);
// false when DOS refuses.
bool FreeMemoryBlock(uint16_t segment);

// Bytes in the program's segment: a handler's code, or data that goes with it.
struct CodeImage {
    const uint8_t* Bytes;
    uint16_t Size;
};

// A resident handler starts here in the program segment: the part of the
// prefix before it is what DOS reads of a resident program (its parent, its
// handles, its environment); the file control blocks and the command tail
// after it are no longer needed.
constexpr uint16_t ResidentOffset = 0x5C;
constexpr uint16_t ResidentPartsCapacity = 3;

// Closes the standard handles, as an exit does, copies the parts (at most
// ResidentPartsCapacity), one after the other, to
// ProgramSegment():ResidentOffset, points the interrupt at ResidentOffset +
// entry and ends the program with exit code 0, keeping that many paragraphs
// counted from the prefix (DOS function 31h). The copy runs over the
// program's own code, so it is the last thing the program does.
[[noreturn]] void StayResident(const CodeImage* parts, uint16_t count, uint8_t interrupt, uint16_t entry,
                               uint16_t paragraphs);

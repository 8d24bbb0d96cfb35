// The host backend of platform.h: every call goes to the current simulated PC.
#include "platform/platform.h"

#include "platform/dos_services.h"
#include "platform/sim/runner.h"
#include "platform/sim/sim_error.h"

using sim::Current;

uint8_t InPort8(uint16_t port) { return Current().In8(port); }
uint16_t InPort16(uint16_t port) { return Current().In16(port); }
void OutPort8(uint16_t port, uint8_t value) { Current().Out8(port, value); }
void OutPort16(uint16_t port, uint16_t value) { Current().Out16(port, value); }
void OutPortString8(uint16_t port, const uint8_t* data, uint16_t count) { Current().OutString8(port, data, count); }

uint8_t PeekByte(uint16_t segment, uint16_t offset) { return Current().ReadByte(segment, offset); }
uint16_t PeekWord(uint16_t segment, uint16_t offset) { return Current().ReadWord(segment, offset); }
void PokeByte(uint16_t segment, uint16_t offset, uint8_t value) { Current().WriteByte(segment, offset, value); }
void PokeWord(uint16_t segment, uint16_t offset, uint16_t value) { Current().WriteWord(segment, offset, value); }

void FillWords(uint16_t segment, uint16_t offset, uint16_t value, uint16_t count)
{
    sim::Pc& pc = Current();
    for (uint16_t i = 0; i < count; ++i)
        pc.WriteWord(segment, uint16_t(offset + i * 2), value);
}

void MoveWords(uint16_t segment, uint16_t toOffset, uint16_t fromOffset, uint16_t count)
{
    sim::Pc& pc = Current();
    // Copy from the far end when the ranges overlap that way, like a
    // backwards REP MOVSW.
    bool backwards = toOffset > fromOffset;
    for (uint16_t n = 0; n < count; ++n) {
        uint16_t i = backwards ? uint16_t(count - 1 - n) : n;
        pc.WriteWord(segment, uint16_t(toOffset + i * 2), pc.ReadWord(segment, uint16_t(fromOffset + i * 2)));
    }
}

void CopyFromFar(void* to, uint16_t segment, uint16_t offset, uint16_t count)
{
    sim::Pc& pc = Current();
    auto bytes = static_cast<uint8_t*>(to);
    for (uint16_t i = 0; i < count; ++i)
        bytes[i] = pc.ReadByte(segment, uint16_t(offset + i));
}

void CopyToFar(uint16_t segment, uint16_t offset, const void* from, uint16_t count)
{
    sim::Pc& pc = Current();
    auto bytes = static_cast<const uint8_t*>(from);
    for (uint16_t i = 0; i < count; ++i)
        pc.WriteByte(segment, uint16_t(offset + i), bytes[i]);
}

FarAddress AddressOf(const void* data) { return Current().AddressOf(data); }

void DisableInterrupts() { Current().cpu.SetInterruptsEnabled(false); }
void EnableInterrupts() { Current().cpu.SetInterruptsEnabled(true); }

void WaitForInterrupt()
{
    Current().cpu.SetInterruptsEnabled(true);  // STI, then HLT
    Current().Halt();
}

void CallInterrupt(uint8_t number, Registers& registers) { Current().CallInterrupt(number, registers); }

bool PushSpKeepsValue() { return Current().cpu.PushSpKeepsValue(); }

void StartBreakWatch() { Current().cpu.StartBreakWatch(); }
void StopBreakWatch() { Current().cpu.StopBreakWatch(); }
bool BreakRequested() { return Current().cpu.BreakRequested(); }
void ClearBreakRequest() { Current().cpu.ClearBreakRequest(); }

void ExitProgram(uint8_t code)
{
    Current().cpu.StopBreakWatch();  // as DOS would get its vectors back
    Registers r{};
    r.AX = DosExit | code;  // DOS's exit, which looks at a noted break first
    Current().CallInterrupt(DosInterrupt, r);
    sim::Fail("DOS function 4Ch returned");
}

uint16_t ProgramSegment() { return Current().dos.ProgramSegment(); }

// As the real one: the parts, the vector, then DOS function 31h. The
// standard handles stay open: this DOS has one handle table, the shell's,
// not one a program.
void StayResident(const CodeImage* parts, uint16_t count, uint8_t interrupt, uint16_t entry, uint16_t paragraphs)
{
    sim::Pc& pc = Current();
    if (count > ResidentPartsCapacity)
        sim::Fail("more parts of a resident handler than the real tail copies");
    uint16_t segment = pc.dos.ProgramSegment();
    uint16_t at = ResidentOffset;
    for (uint16_t i = 0; i < count; ++i) {
        CopyToFar(segment, at, parts[i].Bytes, parts[i].Size);
        at = uint16_t(at + parts[i].Size);
    }
    pc.SetVector(interrupt, FarAddress{segment, uint16_t(ResidentOffset + entry)});
    Registers r{};
    r.AX = DosStayResident;
    r.DX = paragraphs;
    pc.CallInterrupt(DosInterrupt, r);
    sim::Fail("DOS function 31h returned");
}

// The host backend of platform.h: every call goes to the current simulated PC.
#include "platform.h"

#include "bios_services.h"
#include "dos_services.h"
#include "font_hook.h"
#include "runner.h"
#include "sim_error.h"

using sim::Current;

// The current Pc is looked up at every port or memory call, so program code that runs with no Pc
// current ends in a SimulationError.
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
    // Offsets wrap inside the segment as 16-bit ones do: two words from FFFEh go to FFFEh and then
    // 0000h, not into the next segment. A count of zero writes nothing.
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
        // Moving three words from offset 0 to offset 2 runs i = 2, 1, 0, so each source word is
        // read before it is overwritten. Going forwards, the first word would be copied into all
        // three places. Only the offsets need comparing, as both ranges share one segment.
        uint16_t i = backwards ? uint16_t(count - 1 - n) : n;
        pc.WriteWord(segment, uint16_t(toOffset + i * 2), pc.ReadWord(segment, uint16_t(fromOffset + i * 2)));
    }
}

void CopyFromFar(void* to, uint16_t segment, uint16_t offset, uint16_t count)
{
    sim::Pc& pc = Current();
    auto bytes = static_cast<uint8_t*>(to);
    // The far offset wraps at 64 KB while the host pointer runs on, so the caller's buffer must
    // have room for count bytes.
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
    // The function number goes in AH and the exit code in AL: code 3 gives 4C03h.
    r.AX = uint16_t(0x4C00 | code);  // DOS's exit, which looks at a noted break first
    Current().CallInterrupt(0x21, r);
    // A program's exit travels as a ProgramExit exception up to RunCode, so getting here means the
    // call came back. Failing keeps the caller from running on after its own exit.
    sim::Fail("DOS function 4Ch returned");
}

uint16_t ProgramSegment() { return Current().dos.ProgramSegment(); }

CodeImage FontHookCode() { return sim::SimulatedFontHookCode(); }

// As the real one: the code with its chained vector and the glyphs, the
// vector, then DOS function 31h.
void StayResidentWithFontHook(FarAddress chain, const uint8_t* glyphs)
{
    sim::Pc& pc = Current();
    uint16_t segment = pc.dos.ProgramSegment();
    CodeImage code = FontHookCode();
    // The code is copied before the chained vector is written, since the vector lies inside the
    // image and a later copy would overwrite it.
    CopyToFar(segment, ResidentOffset, code.Bytes, code.Size);
    // Offset first, segment two bytes above it: the layout of a far pointer in memory.
    pc.WriteWord(segment, ResidentOffset + FontHookChain, chain.Offset);
    pc.WriteWord(segment, ResidentOffset + FontHookChain + 2, chain.Segment);
    CopyToFar(segment, uint16_t(ResidentOffset + code.Size), glyphs, FontHookGlyphBytes);
    // Set only once code, chain and glyphs are in place, so the vector does not point at a
    // half-built handler.
    pc.SetVector(VideoInterrupt, FarAddress{segment, uint16_t(ResidentOffset + FontHookEntry)});
    Registers r{};
    r.AX = DosStayResident;
    // Function 31h takes the size to keep in DX, in paragraphs of 16 bytes.
    r.DX = FontHookParagraphs();
    pc.CallInterrupt(DosInterrupt, r);
    sim::Fail("DOS function 31h returned");
}

#include "resident_font.h"

#include "bios_services.h"
#include "dos_services.h"
#include "platform.h"

static FarAddress GetVector(uint8_t number)
{
    Registers r{};
    r.AX = uint16_t(DosGetVector | number);
    CallInterrupt(DosInterrupt, r);
    return FarAddress{r.ES, r.BX};
}

static void SetVector(uint8_t number, FarAddress handler)
{
    Registers r{};
    r.AX = uint16_t(DosSetVector | number);
    r.DS = handler.Segment;
    r.DX = handler.Offset;
    CallInterrupt(DosInterrupt, r);
}

static bool FreeMemory(uint16_t segment)
{
    Registers r{};
    r.AX = DosFreeMemory;
    r.ES = segment;
    CallInterrupt(DosInterrupt, r);
    return !(r.Flags & CarryFlag);
}

// The hook is ours when the vector points at its entry and the code there,
// past the chained vector, is byte for byte this program's.
bool FindResidentFont(uint16_t& segment)
{
    FarAddress vector = GetVector(VideoInterrupt);
    if (vector.Offset != ResidentOffset + FontHookEntry)
        return false;
    CodeImage code = FontHookCode();
    for (uint16_t i = FontHookEntry; i < code.Size; ++i)
        if (PeekByte(vector.Segment, uint16_t(ResidentOffset + i)) != code.Bytes[i])
            return false;
    segment = vector.Segment;
    return true;
}

// With interrupts off, so that a mode set from an interrupt never finds
// half of one font and half of the other.
void UpdateResidentFont(uint16_t segment, const uint8_t* glyphs)
{
    DisableInterrupts();
    CopyToFar(segment, uint16_t(ResidentOffset + FontHookCode().Size), glyphs, FontHookGlyphBytes);
    EnableInterrupts();
}

bool RemoveResidentFont(uint16_t segment)
{
    uint16_t chain = ResidentOffset + FontHookChain;
    SetVector(VideoInterrupt, FarAddress{PeekWord(segment, uint16_t(chain + 2)), PeekWord(segment, chain)});
    return FreeMemory(segment);
}

// The environment is a block of its own that DOS keeps for a resident
// program; the hook never reads it.
void InstallResidentFont(const uint8_t* glyphs)
{
    uint16_t prefix = ProgramSegment();
    uint16_t environment = PeekWord(prefix, PrefixEnvironment);
    if (environment != 0 && FreeMemory(environment))
        PokeWord(prefix, PrefixEnvironment, 0);
    StayResidentWithFontHook(GetVector(VideoInterrupt), glyphs);
}

#include "resident_font.h"

#include "bios_services.h"
#include "dos_services.h"
#include "font_hook.h"
#include "platform.h"

// The hook is ours when the vector points at its entry and the code there,
// past the chained vector, is byte for byte this program's.
bool FindResidentFont(uint16_t& segment)
{
    FarAddress vector = GetInterruptVector(VideoInterrupt);
    if (vector.Offset != ResidentOffset + FontHookEntry)
        return false;
    CodeImage code = FontHookCode();
    for (uint16_t i = 0; i < code.Size; ++i)
        if (PeekByte(vector.Segment, uint16_t(ResidentOffset + FontHookEntry + i)) != code.Bytes[i])
            return false;
    segment = vector.Segment;
    return true;
}

// With interrupts off, so that a mode set from an interrupt never finds
// half of one font and half of the other.
void UpdateResidentFont(uint16_t segment, const uint8_t* glyphs)
{
    DisableInterrupts();
    CopyToFar(segment, uint16_t(ResidentOffset + FontHookEntry + FontHookCode().Size), glyphs, FontHookGlyphBytes);
    EnableInterrupts();
}

bool RemoveResidentFont(uint16_t segment)
{
    uint16_t chain = ResidentOffset + FontHookChain;
    SetInterruptVector(VideoInterrupt, FarAddress{PeekWord(segment, uint16_t(chain + 2)), PeekWord(segment, chain)});
    return FreeMemoryBlock(segment);
}

// The environment is a block of its own that DOS keeps for a resident
// program; the hook never reads it.
void InstallResidentFont(const uint8_t* glyphs)
{
    uint16_t prefix = ProgramSegment();
    uint16_t environment = PeekWord(prefix, PrefixEnvironment);
    if (environment != 0 && FreeMemoryBlock(environment))
        PokeWord(prefix, PrefixEnvironment, 0);
    FarAddress vector = GetInterruptVector(VideoInterrupt);
    const uint16_t chain[2] = {vector.Offset, vector.Segment};  // as a far jump reads it
    const CodeImage parts[] = {{reinterpret_cast<const uint8_t*>(chain), sizeof chain}, FontHookCode(), {glyphs, FontHookGlyphBytes}};
    StayResident(parts, 3, VideoInterrupt, FontHookEntry, FontHookParagraphs());
}

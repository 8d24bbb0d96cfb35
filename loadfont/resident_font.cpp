#include "loadfont/resident_font.h"

#include "platform/bios_services.h"
#include "platform/dos_services.h"
#include "loadfont/font_hook.h"
#include "platform/platform.h"

// A copy is a font hook when the vector points at the entry and the
// signature is in front of it, whichever build left it there.
ResidentFont FindResidentFont(uint16_t& segment)
{
    FarAddress vector = GetInterruptVector(VideoInterrupt);
    if (vector.Offset != ResidentOffset + FontHookEntry)
        return ResidentFont::None;
    for (uint16_t i = 0; i < sizeof FontHookHeader::Signature; ++i)
        if (PeekByte(vector.Segment, uint16_t(ResidentOffset + offsetof(FontHookHeader, Signature) + i)) !=
            uint8_t(FontHookSignature[i]))
            return ResidentFont::None;
    segment = vector.Segment;
    uint16_t layout = PeekWord(segment, ResidentOffset + offsetof(FontHookHeader, Layout));
    return layout == FontHookLayoutNumber ? ResidentFont::ThisLayout : ResidentFont::OtherLayout;
}

// Where the copy's header says its glyphs are, which a build of the same
// layout with other code keeps right. With interrupts off, so that a mode
// set from an interrupt never finds half of one font and half of the other.
void UpdateResidentFont(uint16_t segment, const uint8_t* glyphs)
{
    uint16_t at = PeekWord(segment, ResidentOffset + offsetof(FontHookHeader, Glyphs));
    DisableInterrupts();
    CopyToFar(segment, uint16_t(ResidentOffset + at), glyphs, FontHookGlyphBytes);
    EnableInterrupts();
}

bool RemoveResidentFont(uint16_t segment)
{
    SetInterruptVector(VideoInterrupt,
                       FarAddress{PeekWord(segment, ResidentOffset + offsetof(FontHookHeader, ChainSegment)),
                                  PeekWord(segment, ResidentOffset + offsetof(FontHookHeader, ChainOffset))});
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
    CodeImage code = FontHookCode();
    FontHookHeader header{vector.Offset, vector.Segment, {}, FontHookLayoutNumber, FontHookVersionNumber, uint16_t(FontHookEntry + code.Size)};
    for (uint16_t i = 0; i < sizeof header.Signature; ++i)
        header.Signature[i] = FontHookSignature[i];
    const CodeImage parts[] = {{reinterpret_cast<const uint8_t*>(&header), sizeof header}, code, {glyphs, FontHookGlyphBytes}};
    StayResident(parts, sizeof parts / sizeof parts[0], VideoInterrupt, FontHookEntry, FontHookParagraphs());
}

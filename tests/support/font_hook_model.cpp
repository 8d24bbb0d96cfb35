#include "font_hook.h"

#include <cstring>

#include "bios_services.h"
#include "pc.h"

namespace sim {

namespace {

// The chained vector, then text that marks the code part as this one.
constexpr char Code[] = "\0\0\0\0simulated font hook";
const CodeImage Image{reinterpret_cast<const uint8_t*>(Code), sizeof Code - 1};
constexpr uint16_t FirstCode = 33;
constexpr uint16_t GlyphCount = 223;
constexpr uint16_t GlyphLines = 16;

bool IsFontHook(Pc& pc, FarAddress entry)
{
    if (entry.Offset < FontHookEntry)
        return false;
    uint16_t start = uint16_t(entry.Offset - FontHookEntry);
    for (uint16_t i = FontHookEntry; i < Image.Size; ++i)
        if (pc.Conventional()[(uint32_t(entry.Segment) * 16 + start + i) % ConventionalMemorySize] != Image.Bytes[i])
            return false;
    return true;
}

}  // namespace

const CodeImage& SimulatedFontHookCode() { return Image; }

bool RunFontHook(Pc& pc, FarAddress entry, Registers& r)
{
    if (!IsFontHook(pc, entry))
        return false;
    uint16_t start = uint16_t(entry.Offset - FontHookEntry);
    FarAddress chained{pc.ReadWord(entry.Segment, uint16_t(start + FontHookChain + 2)),
                       pc.ReadWord(entry.Segment, uint16_t(start + FontHookChain))};
    uint8_t mode = uint8_t(r.AX) & VideoModeMask;
    bool modeSet = r.AX >> 8 == VideoSetMode >> 8 &&
                   (mode == VideoModeGreyText80 || mode == VideoModeColourText80 || mode == VideoModeMonochromeText80);
    bool romFont = (r.AX == VideoLoadRomFont8x16 || r.AX == VideoLoadRomFont8x16WithRows) && uint8_t(r.BX) == 0;
    pc.CallHandler(chained, r);
    if (!(modeSet || romFont) || pc.ReadByte(BiosDataSegment, BdaCharacterHeight) != GlyphLines)
        return true;
    auto& plane = pc.video.PlaneAt(2);
    uint16_t glyphs = uint16_t(start + Image.Size);
    for (uint16_t g = 0; g < GlyphCount; ++g)
        for (uint16_t line = 0; line < GlyphLines; ++line)
            plane[(FirstCode + g) * 32 + line] = pc.ReadByte(entry.Segment, uint16_t(glyphs + g * GlyphLines + line));
    return true;
}

}  // namespace sim

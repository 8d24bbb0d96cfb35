#include "tests/support/font_hook_model.h"

#include "platform/bios_services.h"
#include "loadfont/font_hook.h"
#include "fontformats/font_file_shape.h"

namespace {

constexpr uint16_t GlyphLines = FontFileGlyphLines;

bool IsFontHook(sim::Pc& pc, FarAddress entry)
{
    CodeImage code = FontHookCode();
    for (uint16_t i = 0; i < code.Size; ++i)
        if (pc.ReadByte(entry.Segment, uint16_t(entry.Offset + i)) != code.Bytes[i])
            return false;
    // The header lies in front of the entry; a smaller offset would wrap when the caller
    // subtracts.
    return entry.Offset >= FontHookEntry;
}

bool RunFontHook(sim::Pc& pc, FarAddress entry, Registers& r)
{
    if (!IsFontHook(pc, entry))
        return false;
    uint16_t start = uint16_t(entry.Offset - FontHookEntry);
    FarAddress chained{pc.ReadWord(entry.Segment, uint16_t(start + offsetof(FontHookHeader, ChainSegment))),
                       pc.ReadWord(entry.Segment, uint16_t(start + offsetof(FontHookHeader, ChainOffset)))};
    bool modeSet = r.AX >> 8 == VideoSetMode >> 8;
    bool romFont = (r.AX == VideoLoadRomFont8x16 || r.AX == VideoLoadRomFont8x16WithRows) && uint8_t(r.BX) == 0;
    pc.CallHandler(chained, r);
    uint8_t mode = pc.ReadByte(BiosDataSegment, BdaVideoMode) & VideoModeMask;
    bool textMode = mode <= VideoModeColourText80 || mode == VideoModeMonochromeText80;
    if (!(modeSet || romFont) || !textMode || pc.ReadByte(BiosDataSegment, BdaCharacterHeight) != GlyphLines)
        return true;
    auto& plane = pc.video.PlaneAt(2);
    uint16_t glyphs = uint16_t(entry.Offset + FontHookCode().Size);
    for (uint16_t g = 0; g < FontFileGlyphs; ++g)
        for (uint16_t line = 0; line < GlyphLines; ++line)
            plane[(FontFileFirstCode + g) * 32 + line] = pc.ReadByte(entry.Segment, uint16_t(glyphs + g * GlyphLines + line));
    return true;
}

}  // namespace

void ModelFontHook(sim::Pc& pc)
{
    pc.AddCodeModel(RunFontHook);
}

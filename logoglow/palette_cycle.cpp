// The animation reads every level back from the DAC, so nothing but the
// direction flags survives from one frame to the next.
#include "console/console.h"
#include "vga/dac_entry.h"
#include "logoglow/logoglow.h"

namespace {

constexpr uint8_t TopLevel = 63;
constexpr uint8_t GreyBottom = 1;     // grey turns after showing 0
constexpr uint8_t ColourBottom = 30;  // red and green turn after showing 29
constexpr uint16_t FrameMilliseconds = 50;

}  // namespace

uint8_t GroupOf(uint8_t attribute)
{
    if (attribute <= 7) return GreyGroup;
    if (attribute <= 11) return RedGroup;
    return GreenGroup;
}

uint8_t StepLevel(uint8_t group, uint8_t level, bool& rising)
{
    if (rising) {
        ++level;
        if (level > TopLevel) {
            rising = false;
            level = TopLevel;
        }
    }
    // Tested again, so a level that reaches the top turns down in the same
    // frame and 63 shows for one frame only.
    if (!rising) {
        --level;
        if (level < (group == GreyGroup ? GreyBottom : ColourBottom)) {
            rising = true;
            if (group == GreyGroup) level = 0;
        }
    }
    return level;
}

void CyclePalette()
{
    bool rising[16];
    for (uint8_t k = 1; k <= 15; ++k) rising[k] = true;

    for (;;) {
        for (uint8_t k = 1; k <= 15; ++k) {
            const uint8_t index = PaletteRegisters[k];
            const uint8_t group = GroupOf(k);
            uint8_t red, green, blue;
            GetDacEntry(index, red, green, blue);
            const uint8_t level = StepLevel(group, group == GreenGroup ? green : red, rising[k]);
            SetDacEntry(index, group == GreenGroup ? 0 : level, group == RedGroup ? 0 : level,
                        group == GreyGroup ? level : 0);
        }
        WaitMilliseconds(FrameMilliseconds);
        if (KeyAvailable()) return;
    }
}

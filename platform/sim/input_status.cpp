/*
 * Derives the beam's position from the clock alone, as time modulo the frame, so no state is kept
 * and equal times give equal answers.
 */
#include "platform/sim/input_status.h"

#include "platform/vga_registers.h"

namespace sim {

bool InputStatus::InRetrace(uint64_t now)
{
    int line = int((now % FrameTime) / LineTime);
    return line >= RetraceStartLine && line < RetraceEndLine;
}

uint8_t InputStatus::Read(uint64_t now)
{
    uint64_t inFrame = now % FrameTime;
    int line = int(inFrame / LineTime);
    bool drawing = line < VisibleLines && inFrame % LineTime < VisibleLineTime;
    uint8_t value = 0;
    if (InRetrace(now))
        value |= VerticalRetraceBit;
    if (!drawing)
        value |= DisplayDisabledBit;
    return value;
}

uint64_t InputStatus::NextRetraceStart(uint64_t now)
{
    uint64_t frameStart = now - now % FrameTime;
    uint64_t start = frameStart + RetraceStartLine * LineTime;
    return start > now ? start : start + FrameTime;
}

}  // namespace sim

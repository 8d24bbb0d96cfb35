/*
 * Keeps the two cursor registers behind the index and data ports: the index written last decides,
 * through Selected, which of them a data read or write reaches.
 */
#include "platform/sim/crtc.h"

#include "platform/sim/sim_error.h"
#include "platform/vga_registers.h"

namespace sim {

void Crtc::PowerOn()
{
    SetCursorLines(0x0D0E);
    index_ = 0;
}

void Crtc::SetCursorLines(uint16_t lines)
{
    cursorStart_ = uint8_t(lines >> 8);
    cursorEnd_ = uint8_t(lines);
}

uint8_t& Crtc::Selected()
{
    if (index_ == CrtcCursorStart)
        return cursorStart_;
    if (index_ == CrtcCursorEnd)
        return cursorEnd_;
    Fail("CRT controller register " + Hex(index_, 2) + " is not modelled");
}

}  // namespace sim

/*
 * Turns processor accesses into plane accesses, following the sequencer and graphics controller
 * registers as they stand at that moment. Read and Write both ask WindowOffset first, so an
 * address outside the selected window gives FFh or a lost write even in a mode that would
 * otherwise fail as not modelled.
 */
#include "platform/sim/video_memory.h"

#include "platform/sim/graphics_controller.h"
#include "platform/sim/sequencer.h"
#include "platform/sim/sim_error.h"
#include "platform/vga_registers.h"

namespace sim {

VideoMemory::VideoMemory(const Sequencer& sequencer, const GraphicsController& graphics)
    : sequencer_(sequencer), graphics_(graphics)
{
}

std::optional<uint32_t> VideoMemory::WindowOffset(uint32_t physical) const
{
    uint32_t start = VideoWindowStart, size = 0x20000;
    switch (graphics_.MemoryMap()) {
    case MiscMemoryMapA0000: break;
    case MiscMemoryMapA0000Small: size = 0x10000; break;
    case MiscMemoryMapB0000:
        start = 0xB0000;
        size = 0x8000;
        break;
    case MiscMemoryMapB8000:
        start = 0xB8000;
        size = 0x8000;
        break;
    }
    if (physical < start || physical >= start + size)
        return std::nullopt;
    return physical - start;
}

uint8_t VideoMemory::Read(uint32_t physical) const
{
    auto offset = WindowOffset(physical);
    if (!offset)
        return 0xFF;
    if (sequencer_.Chain4())
        Fail("processor read in chain-4 mode is not modelled");
    if (!graphics_.PlainReads())
        Fail("read mode 1 (colour compare) is not modelled");
    int plane = graphics_.ReadMap();
    // Bit 0 of the offset replaces bit 0 of the selected plane: with plane 2 selected, an odd
    // offset reads plane 3.
    if (graphics_.OddEvenReads())
        plane = (plane & 2) | (*offset & 1);
    uint32_t at = graphics_.ChainOddEven() ? *offset & ~1u : *offset;
    return planes_[plane][at & 0xFFFF];
}

void VideoMemory::Write(uint32_t physical, uint8_t value)
{
    auto offset = WindowOffset(physical);
    if (!offset) {
        ++lostWrites_;
        return;
    }
    if (sequencer_.Chain4())
        Fail("processor write in chain-4 mode is not modelled");
    if (!graphics_.PlainWrites())
        Fail("processor write with a write mode, set/reset, rotation or bit mask other than "
             "the plain one is not modelled");
    uint8_t planes = sequencer_.MapMask();
    // This narrows the Map Mask and adds no plane to it: mask 03h at an odd offset leaves 02h,
    // plane 1 alone.
    if (sequencer_.OddEvenWrites())
        planes &= (*offset & 1) ? 0x0A : 0x05;  // odd bytes to planes 1 and 3, even to 0 and 2
    // With chaining on, B8001h in the B8000h window is offset 1 and lands at plane offset 0. The
    // mask folds the upper half of the 128 KB window onto the same 64 KB.
    uint32_t at = (graphics_.ChainOddEven() ? *offset & ~1u : *offset) & 0xFFFF;
    for (int p = 0; p < 4; ++p)
        if (planes & (1 << p))
            planes_[p][at] = value;
}

}  // namespace sim

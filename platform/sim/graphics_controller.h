// The graphics controller: index at 3CEh, data at 3CFh. Read Map Select,
// Graphics Mode and Miscellaneous decide where the processor's window lies and
// which plane reads come from.
#pragma once

#include <cstdint>

#include "platform/sim/indexed_registers.h"
#include "platform/vga_registers.h"

namespace sim {

class GraphicsController : public IndexedRegisters<GfxRegisterCount> {
public:
    GraphicsController() : IndexedRegisters("graphics controller") { PowerOn(); }
    void PowerOn();  // the colour text state of mode 3

    uint8_t ReadMap() const { return registers_[GfxReadMapSelect] & 0x03; }
    bool OddEvenReads() const { return registers_[GfxGraphicsMode] & GraphicsModeHostOddEven; }
    bool ChainOddEven() const { return registers_[GfxMiscellaneous] & MiscChainOddEven; }
    uint8_t MemoryMap() const { return registers_[GfxMiscellaneous] & MiscMemoryMapMask; }
    // Write mode 0 with no set/reset, rotation, logical operation or bit
    // mask: the processor's byte goes to the planes unchanged. The only write
    // path the model knows.
    bool PlainWrites() const;
    bool PlainReads() const { return !(registers_[GfxGraphicsMode] & GraphicsModeReadMode1); }
};

}  // namespace sim

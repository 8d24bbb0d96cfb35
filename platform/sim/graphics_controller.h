// The graphics controller: index at 3CEh, data at 3CFh. Read Map Select,
// Graphics Mode and Miscellaneous decide where the processor's window lies and
// which plane reads come from.
#pragma once

#include <array>
#include <cstdint>

#include "vga_registers.h"

namespace sim {

class GraphicsController {
public:
    GraphicsController() { PowerOn(); }
    void PowerOn();  // the colour text state of mode 3

    void WriteIndex(uint8_t index) { index_ = index; }
    uint8_t ReadIndex() const { return index_; }
    void WriteData(uint8_t value);
    uint8_t ReadData() const;

    uint8_t Register(uint8_t index) const { return registers_.at(index); }
    void SetRegister(uint8_t index, uint8_t value) { registers_.at(index) = value; }

    uint8_t ReadMap() const { return registers_[GfxReadMapSelect] & 0x03; }
    bool OddEvenReads() const { return registers_[GfxGraphicsMode] & GraphicsModeHostOddEven; }
    bool ChainOddEven() const { return registers_[GfxMiscellaneous] & MiscChainOddEven; }
    uint8_t MemoryMap() const { return registers_[GfxMiscellaneous] & MiscMemoryMapMask; }
    // Write mode 0 with no set/reset, rotation, logical operation or bit
    // mask: the processor's byte goes to the planes unchanged. The only write
    // path the model knows.
    bool PlainWrites() const;
    bool PlainReads() const { return !(registers_[GfxGraphicsMode] & GraphicsModeReadMode1); }

private:
    uint8_t CheckedIndex() const;

    std::array<uint8_t, GfxRegisterCount> registers_{};
    uint8_t index_ = 0;
};

}  // namespace sim

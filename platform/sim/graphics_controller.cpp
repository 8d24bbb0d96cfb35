#include "graphics_controller.h"

#include "sim_error.h"

namespace sim {

void GraphicsController::PowerOn()
{
    registers_ = {};
    registers_[GfxGraphicsMode] = GraphicsModeHostOddEven;  // characters and attributes interleaved
    registers_[GfxMiscellaneous] = MiscChainOddEven | MiscMemoryMapB8000;
    registers_[GfxBitMask] = 0xFF;
    index_ = 0;
}

uint8_t GraphicsController::CheckedIndex() const
{
    if (index_ >= GfxRegisterCount)
        Fail("graphics controller register " + Hex(index_, 2) + " is not modelled");
    return index_;
}

void GraphicsController::WriteData(uint8_t value) { registers_[CheckedIndex()] = value; }

uint8_t GraphicsController::ReadData() const { return registers_[CheckedIndex()]; }

bool GraphicsController::PlainWrites() const
{
    return (registers_[GfxGraphicsMode] & GraphicsModeWriteModeMask) == 0 &&
           (registers_[GfxEnableSetReset] & 0x0F) == 0 && registers_[GfxDataRotate] == 0 &&
           registers_[GfxBitMask] == 0xFF;
}

}  // namespace sim

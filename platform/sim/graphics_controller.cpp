/*
 * Sets the power-on register values of the graphics controller and tells whether its registers
 * leave processor writes unaltered.
 */
#include "platform/sim/graphics_controller.h"

namespace sim {

void GraphicsController::PowerOn()
{
    registers_ = {};
    registers_[GfxGraphicsMode] = GraphicsModeHostOddEven;  // characters and attributes interleaved
    registers_[GfxMiscellaneous] = MiscChainOddEven | MiscMemoryMapB8000;
    // Passes all eight bits of a write; PlainWrites requires exactly this value.
    registers_[GfxBitMask] = 0xFF;
    index_ = 0;
}

bool GraphicsController::PlainWrites() const
{
    return (registers_[GfxGraphicsMode] & GraphicsModeWriteModeMask) == 0 &&
           (registers_[GfxEnableSetReset] & 0x0F) == 0 && registers_[GfxDataRotate] == 0 &&
           registers_[GfxBitMask] == 0xFF;
}

}  // namespace sim

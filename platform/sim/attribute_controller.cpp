/*
 * Turns the byte stream of one port into pairs: the first byte selects a register, the second
 * fills it. Reading data uses the same selection but leaves the write turn alone, so a writer who
 * needs a known turn calls ResetFlipFlop first.
 */
#include "platform/sim/attribute_controller.h"

#include "platform/sim/sim_error.h"

namespace sim {

void AttributeController::PowerOn()
{
    constexpr uint8_t textPalette[16] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07,
                                         0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};
    for (int i = 0; i < 16; ++i)
        registers_[i] = textPalette[i];
    registers_[AttrModeControl] = 0x0C;  // text, line graphics for C0h..DFh, blink
    registers_[AttrOverscan] = 0x00;
    registers_[AttrColorPlaneEnable] = 0x0F;
    registers_[AttrHorizontalPanning] = 0x08;  // 9-dot characters
    registers_[AttrColorSelect] = 0x00;
    index_ = AttrPaletteAddressSource;
    expectingData_ = false;
}

void AttributeController::Write(uint8_t value)
{
    if (!expectingData_) {
        // Kept whole, so ReadIndex also gives back the bits above the register number; they are
        // masked off when data is written or read.
        index_ = value;
    } else {
        uint8_t reg = index_ & AttrIndexMask;
        if (reg >= AttrRegisterCount)
            Fail("attribute controller register " + Hex(reg, 2) + " is not modelled");
        // The palette registers are six bits wide, like the DAC index bits they give.
        registers_[reg] = reg < 16 ? value & 0x3F : value;
    }
    expectingData_ = !expectingData_;
}

uint8_t AttributeController::ReadData() const
{
    uint8_t reg = index_ & AttrIndexMask;
    if (reg >= AttrRegisterCount)
        Fail("attribute controller register " + Hex(reg, 2) + " is not modelled");
    return registers_[reg];
}

std::array<uint8_t, 17> AttributeController::PaletteRegisters() const
{
    std::array<uint8_t, 17> out{};
    for (int i = 0; i < 16; ++i)
        out[i] = registers_[i];
    // Slot 16 is not register 16: overscan is register 11h (17), and mode control at 10h is left
    // out.
    out[16] = registers_[AttrOverscan];
    return out;
}

}  // namespace sim

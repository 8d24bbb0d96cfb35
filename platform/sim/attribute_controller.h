// The attribute controller: one port (3C0h) that takes an index and then a
// value in turn, a flip-flop that a read of input status 1 sets back to
// "index", and 3C1h to read. Palette registers 0..15 name the DAC entry
// behind each text attribute; 11h is the border colour.
#pragma once

#include <array>
#include <cstdint>

#include "platform/vga_registers.h"

namespace sim {

class AttributeController {
public:
    AttributeController() { PowerOn(); }
    void PowerOn();  // mode 3: 0,1,2,3,4,5,14h,7,38h..3Fh, overscan 0

    void Write(uint8_t value);  // 3C0h
    uint8_t ReadIndex() const { return index_; }
    uint8_t ReadData() const;  // 3C1h
    void ResetFlipFlop() { expectingData_ = false; }

    uint8_t Register(uint8_t index) const { return registers_.at(index); }
    void SetRegister(uint8_t index, uint8_t value) { registers_.at(index) = value; }
    // Palette registers 0..15 and then the overscan register, as the BIOS
    // hands them out.
    std::array<uint8_t, 17> PaletteRegisters() const;

private:
    std::array<uint8_t, AttrRegisterCount> registers_{};
    uint8_t index_ = AttrPaletteAddressSource;
    bool expectingData_ = false;
};

}  // namespace sim

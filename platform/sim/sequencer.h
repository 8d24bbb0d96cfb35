// The sequencer: index at 3C4h, data at 3C5h. Its Map Mask and Memory Mode
// decide which planes processor writes reach and how addresses pick them.
#pragma once

#include <array>
#include <cstdint>

#include "vga_registers.h"

namespace sim {

class Sequencer {
public:
    Sequencer() { PowerOn(); }
    void PowerOn();  // the colour text state of mode 3

    void WriteIndex(uint8_t index) { index_ = index; }
    uint8_t ReadIndex() const { return index_; }
    void WriteData(uint8_t value);
    uint8_t ReadData() const;

    uint8_t Register(uint8_t index) const { return registers_.at(index); }
    void SetRegister(uint8_t index, uint8_t value) { registers_.at(index) = value; }

    uint8_t MapMask() const { return registers_[SeqMapMask] & 0x0F; }
    bool OddEvenWrites() const { return !(registers_[SeqMemoryMode] & MemoryModeOddEvenOff); }
    bool Chain4() const { return registers_[SeqMemoryMode] & MemoryModeChain4; }

private:
    uint8_t CheckedIndex() const;

    std::array<uint8_t, SeqRegisterCount> registers_{};
    uint8_t index_ = 0;
};

}  // namespace sim

// The sequencer: index at 3C4h, data at 3C5h. Its Map Mask and Memory Mode
// decide which planes processor writes reach and how addresses pick them.
#pragma once

#include <cstdint>

#include "platform/sim/indexed_registers.h"
#include "platform/vga_registers.h"

namespace sim {

class Sequencer : public IndexedRegisters<SeqRegisterCount> {
public:
    Sequencer() : IndexedRegisters("sequencer") { PowerOn(); }
    void PowerOn();  // the colour text state of mode 3

    uint8_t MapMask() const { return registers_[SeqMapMask] & 0x0F; }
    bool OddEvenWrites() const { return !(registers_[SeqMemoryMode] & MemoryModeOddEvenOff); }
    bool Chain4() const { return registers_[SeqMemoryMode] & MemoryModeChain4; }
};

}  // namespace sim

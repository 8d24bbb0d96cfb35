#include "sequencer.h"

#include "sim_error.h"

namespace sim {

void Sequencer::PowerOn()
{
    registers_[SeqReset] = 0x03;             // both resets off: running
    registers_[SeqClockingMode] = 0x00;      // 9-dot characters
    registers_[SeqMapMask] = 0x03;           // text writes reach planes 0 and 1, not the font
    registers_[SeqCharacterMapSelect] = 0x00;
    registers_[SeqMemoryMode] = 0x02;        // extended memory, odd/even, no chain-4
    index_ = 0;
}

uint8_t Sequencer::CheckedIndex() const
{
    if (index_ >= SeqRegisterCount)
        Fail("sequencer register " + Hex(index_, 2) + " is not modelled");
    return index_;
}

void Sequencer::WriteData(uint8_t value) { registers_[CheckedIndex()] = value; }

uint8_t Sequencer::ReadData() const { return registers_[CheckedIndex()]; }

}  // namespace sim

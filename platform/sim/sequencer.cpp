#include "platform/sim/sequencer.h"

namespace sim {

void Sequencer::PowerOn()
{
    registers_[SeqReset] = 0x03;         // both resets off: running
    registers_[SeqClockingMode] = 0x00;  // 9-dot characters
    registers_[SeqMapMask] = 0x03;       // text writes reach planes 0 and 1, not the font
    registers_[SeqCharacterMapSelect] = 0x00;
    registers_[SeqMemoryMode] = 0x02;  // extended memory, odd/even, no chain-4
    index_ = 0;
}

}  // namespace sim

// A unit of the adapter that sits behind an index port and a data port, as
// the sequencer and the graphics controller do: the index port chooses the
// register that the data port then reads and writes.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/sim/sim_error.h"

namespace sim {

template <uint8_t Count>
class IndexedRegisters {
public:
    void WriteIndex(uint8_t index) { index_ = index; }
    uint8_t ReadIndex() const { return index_; }
    void WriteData(uint8_t value) { registers_[CheckedIndex()] = value; }
    uint8_t ReadData() const { return registers_[CheckedIndex()]; }

    uint8_t Register(uint8_t index) const { return registers_.at(index); }
    void SetRegister(uint8_t index, uint8_t value) { registers_.at(index) = value; }

protected:
    explicit IndexedRegisters(const char* unit) : unit_(unit) {}

    std::array<uint8_t, Count> registers_{};
    uint8_t index_ = 0;

private:
    // An index past the unit's last register reaches nothing the model knows.
    uint8_t CheckedIndex() const
    {
        if (index_ >= Count)
            Fail(std::string(unit_) + " register " + Hex(index_, 2) + " is not modelled");
        return index_;
    }

    const char* unit_;
};

}  // namespace sim

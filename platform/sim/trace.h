// What tests read back about the program's use of the hardware: every port
// access in order, and every BIOS or DOS call.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/platform.h"

namespace sim {

enum class Direction : uint8_t { In,
                                 Out };
enum class Width : uint8_t { Byte,
                             Word,
                             String };  // String: one byte of a REP OUTSB

struct PortAccess {
    uint16_t port;
    uint16_t value;
    Direction direction;
    Width width;
    bool interruptsEnabled;
    uint64_t time;        // ns, at the (first) access
    uint32_t repeat = 1;  // identical reads in a row (a polling loop) are kept as one
};

struct InterruptCall {
    uint8_t number;
    Registers before;
    Registers after;
    uint64_t time;
};

struct Trace {
    bool on = true;
    std::vector<PortAccess> ports;
    std::vector<InterruptCall> interrupts;

    void Clear()
    {
        ports.clear();
        interrupts.clear();
    }
    // Values sent to one port by byte and string outputs, in order (16-bit
    // outputs give their low byte here and their high byte to port + 1).
    std::vector<uint8_t> BytesOut(uint16_t port) const;
};

}  // namespace sim

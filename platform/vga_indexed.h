// The VGA's indexed registers (sequencer, graphics controller): the index goes
// to the index port, the value through the data port one above it.
#pragma once

#include <stdint.h>

#include "platform/platform.h"

inline uint8_t ReadIndexed(uint16_t indexPort, uint8_t index)
{
    OutPort8(indexPort, index);
    return InPort8(uint16_t(indexPort + 1));
}

// Index in the low byte, value in the high byte: one word output sets both.
inline void WriteIndexed(uint16_t indexPort, uint8_t index, uint8_t value)
{
    OutPort16(indexPort, uint16_t(value << 8 | index));
}

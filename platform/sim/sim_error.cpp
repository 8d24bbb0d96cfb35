/*
 * Raises simulator errors as exceptions and formats hexadecimal text: Hex(0x3C4, 4) gives 03C4h.
 */
#include "platform/sim/sim_error.h"

#include <cstdio>

namespace sim {

void Fail(const std::string& message) { throw SimulationError(message); }

std::string Hex(unsigned value, int digits)
{
    char text[16];
    std::snprintf(text, sizeof text, "%0*Xh", digits, value);
    return text;
}

}  // namespace sim

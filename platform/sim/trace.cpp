/*
 * Picks the bytes that one port received out of the recorded accesses.
 */
#include "platform/sim/trace.h"

namespace sim {

std::vector<uint8_t> Trace::BytesOut(uint16_t port) const
{
    std::vector<uint8_t> out;
    for (const auto& a : ports) {
        if (a.direction != Direction::Out)
            continue;
        // A word 0F02h sent to 3C4h counts as 02h for 3C4h and 0Fh for 3C5h.
        if (a.width == Width::Word) {
            if (a.port == port)
                out.push_back(uint8_t(a.value));
            else if (uint16_t(a.port + 1) == port)
                out.push_back(uint8_t(a.value >> 8));
        } else if (a.port == port) {
            out.push_back(uint8_t(a.value));
        }
    }
    return out;
}

}  // namespace sim

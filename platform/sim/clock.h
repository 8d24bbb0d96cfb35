// Time on the simulated PC, in nanoseconds since power-on. Virtual: it moves
// only when the PC spends time (a port access, a wait), so every run sees the
// same timing.
#pragma once

#include <cstdint>

namespace sim {

constexpr uint64_t Microsecond = 1000;
constexpr uint64_t Millisecond = 1000 * Microsecond;
constexpr uint64_t Second = 1000 * Millisecond;

class Clock {
public:
    uint64_t Now() const { return now_; }
    void Advance(uint64_t nanoseconds) { now_ += nanoseconds; }

    // A run that goes past this much virtual time is a runaway.
    void SetLimit(uint64_t nanoseconds) { limit_ = nanoseconds; }
    uint64_t Limit() const { return limit_; }
    bool PastLimit() const { return now_ > limit_; }

private:
    uint64_t now_ = 0;
    uint64_t limit_ = 120 * Second;
};

}  // namespace sim

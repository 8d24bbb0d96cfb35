// Time on the simulated PC, in nanoseconds since power-on. Virtual by default:
// it moves only when the PC spends time (a port access, a wait), so every run
// sees the same timing. In real-time mode it follows the host's clock and
// waits sleep, for an interactive front end.
#pragma once

#include <chrono>
#include <cstdint>

namespace sim {

constexpr uint64_t Microsecond = 1000;
constexpr uint64_t Millisecond = 1000 * Microsecond;
constexpr uint64_t Second = 1000 * Millisecond;

class Clock {
public:
    Clock();

    uint64_t Now() const;
    // Time that an operation costs (a port access): virtual time moves on; in
    // real-time mode the host's own time has passed already.
    void Spend(uint64_t nanoseconds);
    // A wait the program asked for: virtual time jumps; real time sleeps.
    void Wait(uint64_t nanoseconds);

    void SetRealTime(bool on);
    bool RealTime() const { return realTime_; }

    // A run that goes past this much virtual time is a runaway.
    void SetLimit(uint64_t nanoseconds) { limit_ = nanoseconds; }
    uint64_t Limit() const { return limit_; }
    bool PastLimit() const { return !realTime_ && now_ > limit_; }

private:
    uint64_t now_ = 0;
    uint64_t limit_ = 120 * Second;
    bool realTime_ = false;
    std::chrono::steady_clock::time_point realStart_;
};

}  // namespace sim

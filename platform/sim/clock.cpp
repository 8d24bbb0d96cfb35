/*
 * Keeps time in now_, which in virtual mode is the time itself and in real-time mode the base to
 * which the host's steady clock adds what has passed since realStart_.
 */
#include "clock.h"

#include <thread>

namespace sim {

Clock::Clock() : realStart_(std::chrono::steady_clock::now()) {}

uint64_t Clock::Now() const
{
    if (!realTime_)
        return now_;
    auto elapsed = std::chrono::steady_clock::now() - realStart_;
    return now_ + uint64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed).count());
}

// Has no effect in real time, where the host's clock moves on by itself.
void Clock::Spend(uint64_t nanoseconds)
{
    if (!realTime_)
        now_ += nanoseconds;
}

void Clock::Wait(uint64_t nanoseconds)
{
    if (realTime_)
        std::this_thread::sleep_for(std::chrono::nanoseconds(nanoseconds));
    else
        now_ += nanoseconds;
}

void Clock::SetRealTime(bool on)
{
    if (on == realTime_)
        return;
    // Keep the time seen so far, so that the clock never runs backwards.
    uint64_t seen = Now();
    realTime_ = on;
    // Measuring restarts here because the time up to now is already in seen.
    realStart_ = std::chrono::steady_clock::now();
    now_ = seen;
}

}  // namespace sim

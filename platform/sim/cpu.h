// The processor as the programs see it: which family it is (the PUSH SP test
// tells an 80286 or later from an 8086), the interrupt flag, the halts, and the two
// interrupt vectors of the break watch (1Bh from the BIOS on Ctrl-Break, 23h
// from DOS on Ctrl-C), which while watched only raise a flag.
#pragma once

#include <cstdint>

namespace sim {

enum class CpuModel { I8086,
                      I80286OrLater };

class Cpu {
public:
    void SetModel(CpuModel model) { model_ = model; }
    // PUSH SP: the 8086, 8088 and 80186 push the value after the decrement.
    bool PushSpKeepsValue() const { return model_ == CpuModel::I80286OrLater; }

    bool InterruptsEnabled() const { return interruptsEnabled_; }
    void SetInterruptsEnabled(bool on) { interruptsEnabled_ = on; }
    // HLT instructions run so far (Pc::Halt runs them).
    uint64_t Halts() const { return halts_; }
    void CountHalt() { ++halts_; }

    void StartBreakWatch() { breakWatch_ = true; }
    void StopBreakWatch() { breakWatch_ = false; }
    bool BreakWatchOn() const { return breakWatch_; }
    bool BreakRequested() const { return breakRequested_; }
    void ClearBreakRequest() { breakRequested_ = false; }
    // INT 1Bh as the BIOS raises it, or 23h as DOS does. Without the watch
    // the 1Bh vector holds the BIOS's own handler, which does nothing.
    void BreakInterrupt()
    {
        if (breakWatch_)
            breakRequested_ = true;
    }

private:
    CpuModel model_ = CpuModel::I80286OrLater;
    bool interruptsEnabled_ = true;
    uint64_t halts_ = 0;
    bool breakWatch_ = false;
    bool breakRequested_ = false;
};

}  // namespace sim

// Running program code on a simulated PC: the platform functions reach the
// current Pc; a run clears the program's state first, as the DOS start-up
// clears a .COM's data, and ends with an outcome instead of an exception.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "platform/sim/pc.h"

namespace sim {

// The Pc that the platform functions talk to (none: they fail).
void MakeCurrent(Pc* pc);
Pc& Current();

// Zeroes every PROGRAM_STATE variable of the program code linked in.
void ClearProgramState();

struct RunOutcome {
    enum class Kind {
        Exited,         // DOS function 4Ch, ExitProgram, or RunProgram's entry returned (code 0)
        Returned,       // RunCode: the code returned
        WaitingForKey,  // it waits or polls for a key that nobody will type
        Error,          // it did something the Pc does not model, or ran away
    };
    Kind kind;
    uint8_t exitCode = 0;
    std::string message;  // what it waited in, or what went wrong

    bool ExitedWith(uint8_t code) const { return kind == Kind::Exited && exitCode == code; }
    bool operator==(const RunOutcome&) const = default;
};

std::string Describe(const RunOutcome& outcome);
inline void PrintTo(const RunOutcome& outcome, std::ostream* out) { *out << Describe(outcome); }

// Starts a program with this command tail in the simulated DOS, clears the
// program state, makes pc current, calls entry and reports how it ended; an
// entry that returns exits with code 0, as the DOS start-up makes it. A run
// that ends any other way frees the program's memory too. The Pc keeps its
// state afterwards for the test to look at.
RunOutcome RunProgram(Pc& pc, void (*entry)(), const std::string& commandTail = "");

// Calls a piece of program code on the current Pc and reports how it ended.
RunOutcome RunCode(void (*code)());

}  // namespace sim

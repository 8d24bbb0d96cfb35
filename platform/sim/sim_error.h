// The ways a run on the simulated PC ends other than by returning: the program
// exits, it waits for a key that nobody will type, or it does something the
// model does not know (an unknown port, register or service), which must fail
// loudly rather than be ignored.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace sim {

// Something the simulated PC does not model, or a misuse of it.
class SimulationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The run used up its virtual time: a program that never stops.
class TimeLimitExceeded : public SimulationError {
public:
    using SimulationError::SimulationError;
};

// DOS function 4Ch (or ExitProgram): the program ended with this code.
// Exceptions, so that a test calling program code outside RunProgram says
// what happened.
struct ProgramExit : std::exception {
    explicit ProgramExit(uint8_t exitCode)
        : code(exitCode), text("the program exited with code " + std::to_string(exitCode))
    {
    }
    const char* what() const noexcept override { return text.c_str(); }
    uint8_t code;
    std::string text;
};

// The program waits or polls for a key, the queue is empty and nothing can
// fill it.
struct WaitingForKey : std::exception {
    explicit WaitingForKey(std::string service) : where(std::move(service)), text("waiting for a key in " + where) {}
    const char* what() const noexcept override { return text.c_str(); }
    std::string where;
    std::string text;
};

[[noreturn]] void Fail(const std::string& message);
std::string Hex(unsigned value, int digits);

}  // namespace sim

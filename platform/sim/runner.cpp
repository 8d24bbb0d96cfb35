#include "platform/sim/runner.h"

#include <cstring>

#include "platform/sim/sim_error.h"

// The linker brackets the program_state section with these; weak, so that a
// test without any program code links too.
extern "C" char __start_program_state[] __attribute__((weak));
extern "C" char __stop_program_state[] __attribute__((weak));

namespace sim {

namespace {
// The one global of the host backend: the PC the platform functions reach.
Pc* current = nullptr;
}  // namespace

void MakeCurrent(Pc* pc) { current = pc; }

Pc& Current()
{
    if (!current)
        Fail("program code touched the hardware with no simulated PC current");
    return *current;
}

void ClearProgramState()
{
    if (__start_program_state && __stop_program_state)
        std::memset(__start_program_state, 0, size_t(__stop_program_state - __start_program_state));
}

std::string Describe(const RunOutcome& outcome)
{
    switch (outcome.kind) {
    case RunOutcome::Kind::Exited: return "exited with code " + std::to_string(outcome.exitCode);
    case RunOutcome::Kind::Returned: return "returned without exiting";
    case RunOutcome::Kind::WaitingForKey: return "waiting for a key (" + outcome.message + ")";
    case RunOutcome::Kind::Error: return "error: " + outcome.message;
    }
    return "?";
}

RunOutcome RunCode(void (*code)())
{
    try {
        code();
        return {RunOutcome::Kind::Returned, 0, ""};
    } catch (const ProgramExit& exit) {
        return {RunOutcome::Kind::Exited, exit.code, ""};
    } catch (const WaitingForKey& waiting) {
        return {RunOutcome::Kind::WaitingForKey, 0, waiting.where};
    } catch (const std::exception& error) {
        return {RunOutcome::Kind::Error, 0, error.what()};
    }
}

RunOutcome RunProgram(Pc& pc, void (*entry)(), const std::string& commandTail)
{
    Pc* previous = current;
    pc.dos.StartProgram(commandTail);
    ClearProgramState();
    MakeCurrent(&pc);
    RunOutcome outcome = RunCode(entry);
    if (outcome.kind != RunOutcome::Kind::Exited)
        pc.dos.EndProgram();
    if (outcome.kind == RunOutcome::Kind::Returned) {
        // The start-up code ends a program whose entry returns with code 0.
        pc.cpu.StopBreakWatch();
        outcome = {RunOutcome::Kind::Exited, 0, "the entry returned"};
    }
    MakeCurrent(previous);
    return outcome;
}

}  // namespace sim

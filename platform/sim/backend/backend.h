// Host build: program state is gathered in one section, which the simulated PC
// clears before each run of a program, as the DOS start-up clears .bss.
#pragma once

#define PROGRAM_STATE __attribute__((section("program_state")))

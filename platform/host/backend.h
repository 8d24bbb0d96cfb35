// Host build: program state is gathered in one section, which the simulated PC
// clears before each run of a program, as the DOS start-up clears .bss.
#pragma once

#define PROGRAM_STATE __attribute__((section("program_state")))

// Data that a tool fills in after the DOS build (a self-loading font's
// glyphs): here a plain variable, which a test fills in and no run clears.
#define IMAGE_TAIL

// The assembler's mode for the compiled code, to go back to after a block of
// .code16: the host build assembles a resident handler's 16-bit code as
// data, the same bytes as the DOS build, which the simulated PC models.
#define COMPILED_CODE_MODE ".code64"

// Real mode: the start-up code clears all of .bss, so program state needs no mark.
#pragma once

#define PROGRAM_STATE

// The assembler's mode for the compiled code, to go back to after a block of
// .code16 (the code of a resident handler).
#define COMPILED_CODE_MODE ".code16gcc"

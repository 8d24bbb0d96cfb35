// Real mode: the start-up code clears all of .bss, so program state needs no mark.
#pragma once

#define PROGRAM_STATE

// Data that a tool fills in after the build (fontconv, a self-loading
// font's glyphs): the last bytes of the program's file, where the linker
// script puts the section.
#define IMAGE_TAIL [[gnu::section(".image_tail")]]

// The assembler's mode for the compiled code, to go back to after a block of
// .code16 (the code of a resident handler).
#define COMPILED_CODE_MODE ".code16gcc"

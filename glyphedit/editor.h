// The editor's program flow: start-up, the editing loops, the key commands and
// the exit.
#pragma once

#include <stdint.h>

// What the editing loops do next.
constexpr int16_t KeepEditing = 0;
constexpr int16_t LeaveProgram = 1;
constexpr int16_t CharacterSelected = 2;  // CurrentChar already names the new one

extern int16_t LoopState;

void HandleKey();

extern "C" void GlyphEditMain();

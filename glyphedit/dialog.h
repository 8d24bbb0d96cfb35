// The pieces shared by the file dialogs in the dialog area: heading, prompts
// with echoed input, and the one-line outcome.
#pragma once

#include <stdint.h>

#include "console/console.h"

constexpr uint8_t FailureColour = LightRed;
constexpr uint8_t SuccessColour = Green;
constexpr uint16_t FileNameLength = 79;  // longer names are cut to this

void OpenDialog(const char* heading);                  // clears the area, heading, empty line
uint16_t Ask(const char* prompt, char* answer);        // answer: LineCapacity + 1 bytes
uint16_t AskFileName(const char* prompt, char* name);  // as typed, cut to FileNameLength
void Report(uint8_t colour, const char* message);      // one line

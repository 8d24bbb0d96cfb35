// The crunched screen decoder: a TheDraw crunched stream into 80-column text
// memory.
#pragma once

#include <stdint.h>

#include "platform/platform.h"

void ExpandScreen(const uint8_t* source, FarAddress destination, uint16_t length);

// Real mode: the start-up code clears all of .bss, so program state needs no mark.
#pragma once

#define PROGRAM_STATE

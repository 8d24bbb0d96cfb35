// Whether the adapter is a VGA with a colour display: the programs address
// its colour text page, its DAC and its character generator directly, which
// no earlier adapter (MDA, Hercules, CGA, PCjr, Tandy, EGA) has.
#pragma once

// Asked of the BIOS (INT 10h function 1Ah, which only a VGA BIOS knows);
// nothing on the screen or in the adapter changes.
bool ColourVgaPresent();

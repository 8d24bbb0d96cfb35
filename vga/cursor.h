// The hardware text cursor switched off and on through the BIOS, its shape
// kept: as the BIOS gives it, and as the scan lines in the CRT controller.
#pragma once

void HideCursor();
void ShowCursor();

// The hardware text cursor switched off and on through the BIOS, its shape kept.
#pragma once

void HideCursor();
void ShowCursor();

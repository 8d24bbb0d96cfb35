// Function 1Ah (read display combination) came with the VGA BIOS: an older
// BIOS leaves AL as it was, so only a VGA answers 1Ah there.
#include "vga/adapter.h"

#include "platform/bios_services.h"
#include "platform/platform.h"

bool ColourVgaPresent()
{
    Registers r{};
    r.AX = VideoDisplayCombination;
    CallInterrupt(VideoInterrupt, r);
    return uint8_t(r.AX) == DisplayCombinationKnown && uint8_t(r.BX) == DisplayVgaColour;
}

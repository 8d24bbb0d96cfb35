// Video BIOSes of adapters that are not a VGA with a colour display, on the
// simulated PC: a handler in front of its BIOS answers function 1Ah as that
// BIOS would. Shared by the tests of the programs that refuse them.
#pragma once

#include <vector>

#include "platform/bios_services.h"
#include "platform/sim/pc.h"

struct OtherAdapter {
    const char* What;
    void (*Install)(sim::Pc& pc);
};

inline std::vector<OtherAdapter> AdaptersThatAreNoColourVga()
{
    return {
        {"an EGA, CGA or MDA, whose BIOS has no function 1Ah",
         [](sim::Pc& pc) {
             pc.PutHandler({0x0700, 0}, [&pc](Registers& r) {
                 if (r.AX != VideoDisplayCombination)
                     pc.CallHandler(sim::BiosVideoEntry, r);
             });
             pc.SetVector(VideoInterrupt, {0x0700, 0});
         }},
        {"a VGA with a monochrome display",
         [](sim::Pc& pc) {
             pc.PutHandler({0x0700, 0}, [&pc](Registers& r) {
                 pc.CallHandler(sim::BiosVideoEntry, r);
                 if (r.AX == DisplayCombinationKnown)
                     r.BX = DisplayVgaMonochrome;
             });
             pc.SetVector(VideoInterrupt, {0x0700, 0});
         }},
    };
}

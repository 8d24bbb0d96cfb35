// The font hook of platform.h on the simulated PC. The real hook is 16-bit
// code, which this PC does not run; here its image holds a code part of its
// own (FontHookCode), and when the INT 10h vector points at the entry of
// such an image, its behaviour runs on the chained vector and the glyphs
// that the image holds in simulated memory, as the real code would.
#pragma once

#include "platform.h"

namespace sim {

class Pc;

const CodeImage& SimulatedFontHookCode();

// If the code at this entry is a font hook, runs it with the registers of
// an INT 10h call and says so; otherwise changes nothing.
bool RunFontHook(Pc& pc, FarAddress entry, Registers& r);

}  // namespace sim

// LOADFONT's font hook (loadfont/font_hook.h) on the simulated PC, which does
// not run 16-bit code: when a handler's code is the hook's, byte for byte as
// the build assembled it, this model runs in its place on the chained
// vector and the glyphs that the copy holds in simulated memory, as the
// real code does.
#pragma once

#include "platform/sim/pc.h"

void ModelFontHook(sim::Pc& pc);

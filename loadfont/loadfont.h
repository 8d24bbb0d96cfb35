// LOADFONT's entry, for the DOS build and the tests.
#pragma once

extern "C" void LoadFontMain();

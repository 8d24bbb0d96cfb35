// IMGDUMP: writes the program segment from 0100h to its end, 65280 bytes,
// to IMAGE.BIN. The packer tests append data to this program's image, pack
// the whole and compare the front of IMAGE.BIN with what they packed, so
// the program has no .bss (the start-up would clear the data behind it)
// and keeps to its stack.
#include "tests/dos/dos_calls.h"

extern "C" char _start[];  // the first byte of the image, at 0100h

extern "C" void ImageDumpMain()
{
    ExitProgram(WriteWholeFile("IMAGE.BIN", _start, 0xFF00) ? 0 : 1);
}

// Program code with a header of the simulated PC: built with the include path
// of the program libraries, it must fail to compile, because a program sees
// only the platform interface and must run the same on a real PC.
#include "console.h"
#include "pc.h"

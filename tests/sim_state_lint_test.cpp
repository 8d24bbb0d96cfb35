// Input of the program-state lint's own test: one global declared the right
// way and one that the lint must name.
#include "platform/platform.h"

PROGRAM_STATE int GoodCounter;
int BadCounter;

int TouchCounters() { return ++GoodCounter + ++BadCounter; }

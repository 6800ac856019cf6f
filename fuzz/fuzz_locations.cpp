// Fuzz target: a "configdir.xml" file beside the program.
#include "FuzzTarget.h"

VELMARO_FUZZ_TARGET(velmaro::fuzz::checkLocationsInput)

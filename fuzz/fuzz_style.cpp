// Fuzz target: a style file for the exported page.
#include "FuzzTarget.h"

VELMARO_FUZZ_TARGET(velmaro::fuzz::checkStyleInput)

// Fuzz target: a window's layout file: its lines, saving and loading again.
#include "FuzzTarget.h"

VELMARO_FUZZ_TARGET(velmaro::fuzz::checkWindowLayoutInput)

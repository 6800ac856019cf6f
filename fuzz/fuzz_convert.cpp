// Fuzz target: a ".dg2" record of the previous version, converted and the result loaded.
#include "FuzzTarget.h"

VELMARO_FUZZ_TARGET(velmaro::fuzz::checkConvertInput)

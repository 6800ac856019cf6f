// Fuzz target: a pick-list file read as each of the eight lists, then saved and loaded again.
#include "FuzzTarget.h"

VELMARO_FUZZ_TARGET(velmaro::fuzz::checkComboListInput)

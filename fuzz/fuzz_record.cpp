// Fuzz target: a ".dg4" record file: readRecordText and readRecordFile, then save and load again.
#include "FuzzTarget.h"

VELMARO_FUZZ_TARGET(velmaro::fuzz::checkRecordInput)

// Fuzz target: a "preferences.xml" file, then saved and loaded again.
#include "FuzzTarget.h"

VELMARO_FUZZ_TARGET(velmaro::fuzz::checkPreferencesInput)

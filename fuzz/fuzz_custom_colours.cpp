// Fuzz target: a "customcolors.cfg" file: its lines, the dialog's slots, saving and loading again.
#include "FuzzTarget.h"

VELMARO_FUZZ_TARGET(velmaro::fuzz::checkCustomColoursInput)

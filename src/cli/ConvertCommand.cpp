// velmaro-cli convert: not built yet.
#include "cli/Commands.h"

#include <iostream>

namespace velmaro::cli {

int runConvert(const Arguments &)
{
    std::cerr << "velmaro-cli: convert is not available in this build\n";
    return kExitUsage;
}

} // namespace velmaro::cli

// velmaro-cli export: not built yet.
#include "cli/Commands.h"

#include <iostream>

namespace velmaro::cli {

int runExport(const Arguments &)
{
    std::cerr << "velmaro-cli: export is not available in this build\n";
    return kExitUsage;
}

} // namespace velmaro::cli

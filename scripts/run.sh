#!/usr/bin/env bash
# Sets up what building and running need, builds the program alone (no tests or benchmarks) and
# starts it; arguments go to the program (a ".dg4" file to open, or --help).
set -euo pipefail
source "$(dirname "$0")/record-arguments.sh"
record_arguments "$@"
cd "$(dirname "$0")/.."
scripts/setup.sh run
scripts/build.sh build -DVELMARO_BUILD_TESTS=OFF -DVELMARO_BUILD_BENCH=OFF
exec build/src/velmaro "${args[@]+"${args[@]}"}"

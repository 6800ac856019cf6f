#!/usr/bin/env bash
# Sets up what building and running need, builds the program alone (no tests or benchmarks) and
# starts it; arguments go to the program (a ".dg4" file to open).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh run
scripts/build.sh build -DVELMARO_BUILD_TESTS=OFF -DVELMARO_BUILD_BENCH=OFF
exec build/src/velmaro "$@"

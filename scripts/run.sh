#!/usr/bin/env bash
# Sets everything up and starts Velmaro; arguments go to the program (a ".dg4" file to open).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh build
exec build/src/velmaro "$@"

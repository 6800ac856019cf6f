#!/usr/bin/env bash
# Sets everything up and starts Velmaro; arguments go to the program (a ".dg4" file to open).
set -euo pipefail
# A record named relative to where the script was started is made absolute before the script
# changes to the repository folder, so the program opens and saves that very file.
args=()
for arg in "$@"; do
  if [[ -n $arg && $arg != /* ]]; then
    arg="$PWD/$arg"
  fi
  args+=("$arg")
done
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh build
exec build/src/velmaro "${args[@]+"${args[@]}"}"

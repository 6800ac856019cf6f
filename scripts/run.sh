#!/usr/bin/env bash
# Sets up what building and running need, builds the program alone (no tests or benchmarks) and
# starts it; arguments go to the program (a ".dg4" file to open, or --help).
set -euo pipefail
# A record named relative to where the script was started is made absolute before the script
# changes to the repository folder, so the program opens and saves that very file. Options stay
# as they are, and so does everything after "--" apart from being made absolute.
args=()
after_dashes=false
for arg in "$@"; do
  if ! $after_dashes && [[ $arg == -- ]]; then
    after_dashes=true
  elif [[ -n $arg && $arg != /* ]] && { $after_dashes || [[ $arg != -* ]]; }; then
    arg="$PWD/$arg"
  fi
  args+=("$arg")
done
cd "$(dirname "$0")/.."
scripts/setup.sh run
scripts/build.sh build -DVELMARO_BUILD_TESTS=OFF -DVELMARO_BUILD_BENCH=OFF
exec build/src/velmaro "${args[@]+"${args[@]}"}"

#!/usr/bin/env bash
# Sets everything up, builds and passes the tests; builds the Debian package and checks it; then
# passes the tests again under AddressSanitizer and UndefinedBehaviorSanitizer, and runs every fuzz
# target for a short while.
# Any failure fails the script. VELMARO_BUILD_PREFIX names the build folders (default: build,
# build-sanitize, build-fuzz); VELMARO_FUZZ_SECONDS is each fuzz target's time (default 25).
set -euo pipefail
cd "$(dirname "$0")/.."
prefix=${VELMARO_BUILD_PREFIX:-build}

scripts/setup.sh
scripts/build.sh "$prefix" -DVELMARO_BUILD_TESTS=ON -DVELMARO_BUILD_BENCH=ON
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$prefix" --output-on-failure -j "$(nproc)"

echo "== Debian package (${SECONDS}s so far)"
scripts/package.sh "$prefix"

echo "== Tests under AddressSanitizer and UndefinedBehaviorSanitizer (${SECONDS}s so far)"
# The test that adds a value to the record has shown it above; here it would only compile the
# program a second time.
scripts/build.sh "$prefix-sanitize" -DVELMARO_SANITIZE=ON -DVELMARO_BUILD_GUI=ON -DVELMARO_BUILD_BENCH=OFF \
  -DVELMARO_ADDED_FIELD_TEST=OFF
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1 \
LSAN_OPTIONS=suppressions="$PWD/tests/lsan.supp" \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir "$prefix-sanitize" --output-on-failure -j "$(nproc)"

echo "== Fuzz targets (${SECONDS}s so far)"
FUZZ_BUILD_DIR="$prefix-fuzz" FUZZ_JOBS="$(nproc)" scripts/fuzz.sh "${VELMARO_FUZZ_SECONDS:-25}"
echo "== All passed in ${SECONDS}s"

#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a number of seconds.
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]      (default 20 seconds, every target)
#
# TARGET is record, picklist, preferences, custom_colours, locations, style, convert, kennel or
# window_layout. The corpora grow in fuzz-out/<target>/corpus (outside git) and are seeded from the
# test fixtures;
# an input that crashes, hangs or breaks a property lands in fuzz-out/<target>/ as crash-*,
# timeout-*, leak-* or oom-*. Environment: FUZZ_JOBS targets at once (default 1),
# FUZZ_BUILD_DIR (default build-fuzz), FUZZ_ARGS extra libFuzzer options.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-20}
shift || true
all_targets=(record picklist preferences custom_colours locations style convert kennel window_layout)
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=("${all_targets[@]}")

build_dir=${FUZZ_BUILD_DIR:-build-fuzz}
jobs=${FUZZ_JOBS:-1}
out=fuzz-out

CC=clang CXX=clang++ cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVELMARO_FUZZ=ON -DVELMARO_BUILD_GUI=OFF -DVELMARO_BUILD_TESTS=OFF -DVELMARO_BUILD_BENCH=OFF >/dev/null
cmake --build "$build_dir" -j "$(nproc)" --target fuzz_targets

# Seed folders, dictionary and longest input of each target. Every XML target gets the deep-nesting
# seeds of fuzz/seeds/deep; the record target's longest input reaches the 40,000-level one (the
# depth at which TinyXML's recursion once overflowed the stack), the others reach the ones around
# the program's own depth limit.
settings_for() {
  case $1 in
    record)         echo "tests/data/record tests/data/convert/*.dg4 fuzz/seeds/deep|xml.dict|300000" ;;
    picklist)       echo "tests/data/picklists fuzz/seeds/deep|xml.dict|16384" ;;
    preferences)    echo "tests/data/settings/*.xml fuzz/seeds/deep|xml.dict|4096" ;;
    custom_colours) echo "tests/data/settings/*.cfg|colours.dict|4096" ;;
    locations)      echo "fuzz/seeds/locations fuzz/seeds/deep|xml.dict|4096" ;;
    style)          echo "fuzz/seeds/style fuzz/seeds/deep|xml.dict|8192" ;;
    convert)        echo "tests/data/convert/*.dg2|dg2.dict|16384" ;;
    kennel)         echo "fuzz/seeds/kennel|kennel.dict|8192" ;;
    window_layout)  echo "fuzz/seeds/window_layout|window_layout.dict|4096" ;;
    *) echo "unknown fuzz target: $1" >&2; return 1 ;;
  esac
}

run_target() {
  local target=$1 settings seeds dict max_len corpus
  settings=$(settings_for "$target") || return 1
  IFS='|' read -r seeds dict max_len <<<"$settings"
  corpus=$out/$target/corpus
  mkdir -p "$corpus"
  # Fixtures and earlier failures are copied in once; the corpus keeps what the fuzzer adds.
  # shellcheck disable=SC2086
  find $seeds tests/data/fuzz-crashes/"$target" -type f 2>/dev/null | while read -r seed; do
    cp -n "$seed" "$corpus/seed-$(sha1sum "$seed" | cut -c1-16)" 2>/dev/null || true
  done
  local log=$out/$target/last-run.log
  echo "fuzz_$target: ${seconds}s"
  local status=0
  # shellcheck disable=SC2086
  "$build_dir/fuzz/fuzz_$target" "$corpus" -max_total_time="$seconds" -max_len="$max_len" -timeout=10 \
    -rss_limit_mb=2048 -dict="fuzz/$dict" -artifact_prefix="$out/$target/" -print_final_stats=1 \
    ${FUZZ_ARGS:-} >"$log" 2>&1 || status=$?
  grep -E '^(#[0-9]+[[:space:]]+DONE|stat::number_of_executed_units|stat::average_exec_per_sec)' "$log" \
    | sed "s/^/  fuzz_$target: /" || true
  if [ $status -ne 0 ]; then
    echo "fuzz_$target FAILED (exit $status); the log is $log:" >&2
    grep -E 'ERROR|property failed|SUMMARY|Test unit written' "$log" >&2 || tail -20 "$log" >&2
    return 1
  fi
}

export -f run_target settings_for
export seconds build_dir out

# Scratch files go to memory where there is some (saving flushes every file).
[ -d /dev/shm ] && [ -z "${TMPDIR:-}" ] && export TMPDIR=/dev/shm

printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_target "$@"' _ {}

#!/usr/bin/env bash
# Times velmaro-cli kennel on a big generated kennel, with the bare single-thread TinyXML loop over the
# same files as the baseline, all in one run:
#   bench/kennel-cli.sh [BUILD_DIR]
# The kennel is the one bench_kennel's Big benchmarks generate (100,000 dogs over 25 generations) in
# $VELMARO_BENCH_BIG_DIR (default /tmp/velmaro-bench-big); it is generated first when missing.
# Each line: seconds (wall), peak memory (MiB), the ratio against the baseline, and the processor
# time (user and system, every thread) as a check on a machine shared with other work. The baseline reads
# every file once untimed before it is timed, so it runs on warm files as every run after it does.
set -euo pipefail
build=${1:-build}
big=${VELMARO_BENCH_BIG_DIR:-/tmp/velmaro-bench-big}
folder="$big/k100k-25g"
cli="$build/src/velmaro-cli"
baseline_line=$("$build/bench/bench_kennel" --benchmark_filter='BM_BigBareTinyXmlLoadFileLoop/0/' \
    --benchmark_format=csv 2>/dev/null | grep BM_Big)
baseline_ms=$(echo "$baseline_line" | cut -d, -f3)
baseline=$(awk -v ms="$baseline_ms" 'BEGIN { printf "%.3f", ms / 1000 }')
baseline_cpu=$(awk -v ms="$(echo "$baseline_line" | cut -d, -f4)" 'BEGIN { printf "%.2f", ms / 1000 }')
echo "bare TinyXML loop, one thread: ${baseline} s (${baseline_cpu} s of processor time; load average: $(cut -d' ' -f1-3 /proc/loadavg))"
cache=$(mktemp -d)
trap 'rm -rf "$cache" "$cache.time"' EXIT
run() {
    local what=$1
    shift
    local seconds kib user system
    /usr/bin/time -o "$cache.time" -f '%e %M %U %S' "$@" > /dev/null 2> /dev/null || true
    read -r seconds kib user system < <(tail -1 "$cache.time")
    awk -v w="$what" -v s="$seconds" -v k="$kib" -v b="$baseline" -v c="$(awk -v u="$user" -v y="$system" 'BEGIN { print u + y }')" \
        'BEGIN { printf "%-40s %7.2f s %8.1f MiB  %.3fx the TinyXML loop  (%.2f s of processor time)\n", w, s, k / 1024, s / b, c }'
}
run "cold scan, text" "$cli" kennel "$folder"
run "cold scan, JSON" "$cli" kennel "$folder" --json
"$cli" kennel "$folder" --cache "$cache" > /dev/null
run "from the cache, text" "$cli" kennel "$folder" --cache "$cache"
run "from the cache, JSON" "$cli" kennel "$folder" --cache "$cache" --json
run "from the cache, typed another way, JSON" "$cli" kennel "$folder/./" --cache "$cache" --json
run "from the cache, CSV" "$cli" kennel "$folder" --cache "$cache" --csv
run "from the cache, every generation (40)" "$cli" kennel "$folder" --cache "$cache" --generations 40
# One pedigree over 40 generations of the youngest dog: stopped after 120 s and 4 GiB.
run "pedigree --generations 10, from the cache" "$cli" pedigree "$folder" REG-99999 --cache "$cache"
run "pedigree --generations 40 (120 s at most)" bash -c "ulimit -v 4194304; exec timeout 120 \"\$0\" \"\$@\"" \
    "$cli" pedigree "$folder" REG-99999 --generations 40 --cache "$cache"

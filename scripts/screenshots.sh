#!/usr/bin/env bash
# Takes the pictures in docs/ again: the main window's pages and the Kennel window (its own size,
# 1024x768 and a dark palette), under Xvfb with the program's Tahoma fonts. Run it after a change to
# either window, with the build folder (configured with -DVELMARO_BUILD_TESTS=ON) and, optionally,
# which pictures: "main", "kennel" or both (the default).
#   scripts/screenshots.sh build
#   scripts/screenshots.sh build kennel
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build}
which=${2:-all}
command -v xvfb-run >/dev/null || { echo "xvfb-run is needed (Debian package xvfb)" >&2; exit 1; }

targets=()
[[ $which == all || $which == main ]] && targets+=(test_window)
[[ $which == all || $which == kennel ]] && targets+=(test_kennel_gui)
[[ ${#targets[@]} -gt 0 ]] || { echo "which pictures: main, kennel or all" >&2; exit 2; }
cmake --build "$build_dir" --target "${targets[@]}"

export VELMARO_SCREENSHOT_DIR=$PWD/docs QT_QPA_PLATFORM=xcb LANG=C.UTF-8 LC_ALL=C.UTF-8 TZ=UTC
run() { xvfb-run -a -s "-screen 0 1280x1024x24" "$@"; }
if [[ $which == all || $which == main ]]; then
  run "$build_dir/tests/test_window" --gtest_filter='Screenshot*'
fi
if [[ $which == all || $which == kennel ]]; then
  run "$build_dir/tests/test_kennel_gui" --gtest_filter='KennelScreenshot*'
fi
ls -l docs/screenshot-*.png

#!/usr/bin/env bash
# Installs the Debian 12 packages Velmaro needs, when any is missing.
#   scripts/setup.sh run    what building and running the program needs (scripts/run.sh)
#   scripts/setup.sh        that and what the tests, benchmarks, fuzzing and packaging need
set -euo pipefail

run_packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev
  libtinyxml-dev nlohmann-json3-dev
  fontconfig libfontconfig-dev fonts-dejavu-core fonts-wine
)
test_packages=(
  googletest libgtest-dev libbenchmark-dev
  xvfb xauth clang libclang-rt-14-dev
  dpkg-dev file desktop-file-utils appstream
)

packages=("${run_packages[@]}")
[ "${1:-all}" = run ] || packages+=("${test_packages[@]}")

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

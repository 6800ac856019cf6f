#!/usr/bin/env bash
# Builds the Debian package from a build folder (default: build) and checks it: unpacked into a
# temporary root, its desktop file and AppStream data must validate and its program must run.
# In CI (CI=true) or with VELMARO_INSTALL_DEB=1 it is also installed with apt and removed again.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=$(realpath "${1:-build}")
app_id=org.example.Velmaro

rm -f "$build_dir"/velmaro_*.deb
(cd "$build_dir" && cpack -G DEB >/dev/null)
deb=$(ls "$build_dir"/velmaro_*.deb)
echo "Built $(basename "$deb")"
dpkg-deb --field "$deb" Depends

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
desktop-file-validate "$root/usr/share/applications/$app_id.desktop"
appstreamcli validate --no-net --pedantic "$root/usr/share/metainfo/$app_id.metainfo.xml"
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$root/usr/bin/velmaro" --version
"$root/usr/bin/velmaro-cli" --version

if [ "${CI:-}" = true ] || [ "${VELMARO_INSTALL_DEB:-0}" = 1 ]; then
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "$deb" >/dev/null
  [ "$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM velmaro --version)" = "$("$root/usr/bin/velmaro" --version)" ]
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get remove -y -qq --purge velmaro >/dev/null
  [ ! -e /usr/bin/velmaro ] && [ ! -e "/usr/share/applications/$app_id.desktop" ]
  echo "Installed with apt and removed again"
fi

#!/usr/bin/env bash
# Installs the build into a temporary root (with DESTDIR and a prefix of its own), checks what an
# installed Velmaro brings, then starts the installed program with HOME in a temporary folder:
# its files go to the XDG folders, nothing is written beside the program, and a second start reads
# the preferences back. Argument: the build folder.
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root=$work/root
prefix=/opt/velmaro-test
fail() { echo "FAIL: $*" >&2; exit 1; }

DESTDIR=$root cmake --install "$build" --prefix "$prefix" >/dev/null
installed=$root$prefix
app_id=org.example.Velmaro

for file in bin/velmaro bin/velmaro-cli \
    share/applications/$app_id.desktop share/mime/packages/$app_id.xml share/metainfo/$app_id.metainfo.xml \
    share/icons/hicolor/scalable/apps/$app_id.svg share/icons/hicolor/48x48/apps/$app_id.png \
    share/man/man1/velmaro.1 share/man/man1/velmaro-cli.1 \
    share/velmaro/styles/classic.xml share/velmaro/styles/meadow.xml \
    share/doc/velmaro/manual/index.html share/doc/velmaro/screenshot-main.png; do
  [ -f "$installed/$file" ] || fail "not installed: $file"
done
grep -qx "Exec=velmaro %f" "$installed/share/applications/$app_id.desktop" || fail "desktop file: Exec"
grep -q 'pattern="\*.dg4"' "$installed/share/mime/packages/$app_id.xml" || fail "mime: glob"

"$installed/bin/velmaro" --version | grep -q "^velmaro " || fail "installed velmaro --version"
"$installed/bin/velmaro-cli" --version | grep -q "^velmaro-cli " || fail "installed velmaro-cli --version"

home=$work/home
mkdir "$home"
before=$(cd "$installed" && find . | sort)

# Starts the installed program, waits until its window has set up its folders, then closes it as a
# desktop session does at logout (SIGTERM): the program closes its window and writes its preferences.
run_once() {
  env -u XDG_CONFIG_HOME -u XDG_DATA_HOME HOME="$home" QT_QPA_PLATFORM=offscreen \
    "$installed/bin/velmaro" &
  local pid=$!
  for _ in $(seq 1 100); do
    [ -d "$home/.config/velmaro" ] && [ -d "$home/.local/share/velmaro/data" ] && break
    sleep 0.1
  done
  sleep 0.5
  kill -TERM "$pid"
  local status=0
  wait "$pid" || status=$?
  [ "$status" -eq 0 ] || fail "the program ended with $status"
}

run_once
prefs=$home/.config/velmaro/preferences.xml
[ -f "$prefs" ] || fail "no preferences under the XDG config folder"
[ -d "$home/.local/share/velmaro/data" ] || fail "no data folder under the XDG data folder"
after=$(cd "$installed" && find . | sort)
[ "$before" = "$after" ] || fail "files were written beside the installed program: $(diff <(echo "$before") <(echo "$after"))"

# A changed preference survives the next start: the program reads it and writes it back.
grep -q "<GridLines>Y</GridLines>" "$prefs" || fail "preferences without grid lines on: $(cat "$prefs")"
sed -i 's|<GridLines>Y</GridLines>|<GridLines>N</GridLines>|' "$prefs"
run_once
grep -q "<GridLines>N</GridLines>" "$prefs" || fail "the preference was not read back: $(cat "$prefs")"
[ -f "$prefs.bak" ] || fail "the second write kept no backup"
after=$(cd "$installed" && find . | sort)
[ "$before" = "$after" ] || fail "files were written beside the installed program"
echo "install tree: passed"

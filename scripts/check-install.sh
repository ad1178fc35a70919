#!/usr/bin/env bash
# Installs the built program (default build folder: build) into a temporary prefix, validates
# its desktop entry and AppStream file, and starts the installed copy once on the offscreen
# platform: it must find its own resources, and without them it must not fall back to the
# source tree.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
id=com.lomarvik.Quorvane
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
prefix=$tmp/prefix
cmake --install "$build" --prefix "$prefix" > "$tmp/install.log"

desktop-file-validate "$prefix/share/applications/$id.desktop"
appstreamcli validate --pedantic --no-net "$prefix/share/metainfo/$id.metainfo.xml"
for f in "$prefix/share/icons/hicolor/scalable/apps/$id.svg" \
         "$prefix/share/icons/hicolor/48x48/apps/$id.png" \
         "$prefix/share/man/man1/quorvane.1" "$prefix/share/doc/quorvane/CREDITS"; do
  [ -f "$f" ] || { echo "check-install: missing $f" >&2; exit 1; }
done
version=$("$prefix/bin/quorvane" --version | awk '{print $2}')
grep -q "<release version=\"$version\"" "$prefix/share/metainfo/$id.metainfo.xml" ||
  { echo "check-install: the AppStream file has no release $version" >&2; exit 1; }

# A home of its own; no QUORVANE_RESOURCES, so the program looks where it was installed.
run() {
  exec env -u QUORVANE_RESOURCES -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen \
    HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/home/config" XDG_DATA_HOME="$tmp/home/data" \
    XDG_CACHE_HOME="$tmp/home/cache" XDG_RUNTIME_DIR="$tmp/runtime" "$@"
}
mkdir -p "$tmp/home" "$tmp/runtime" && chmod 700 "$tmp/runtime"
run "$prefix/bin/quorvane" > "$tmp/run.log" 2>&1 &
pid=$!
places=$tmp/home/data/Quorvane/com.lomarvik.locations.core.plist
for _ in $(seq 100); do
  [ -f "$places" ] && break
  kill -0 "$pid" 2> /dev/null || break
  sleep 0.1
done
if [ ! -f "$places" ]; then
  kill "$pid" 2> /dev/null || true
  echo "check-install: the installed program did not install its place files" >&2
  cat "$tmp/run.log" >&2
  exit 1
fi
sleep 1 # past the start-up, into the main loop
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
if [ "$status" -ne 0 ]; then
  echo "check-install: the installed program did not quit cleanly (status $status)" >&2
  cat "$tmp/run.log" >&2
  exit 1
fi

# Without its installed resources it says so and stops, whatever the build tree holds.
rm -rf "$prefix/share/quorvane"
status=0
(run "$prefix/bin/quorvane") > "$tmp/broken.log" 2>&1 || status=$?
if [ "$status" -ne 1 ] || ! grep -q "resources were not found" "$tmp/broken.log"; then
  echo "check-install: a broken install ran (status $status)" >&2
  cat "$tmp/broken.log" >&2
  exit 1
fi
echo "check-install: the installed program, its launcher entry and its AppStream file are sound"

#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing need, where missing, and any
# others named as arguments (a script's own needs).
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config
  clang clang-format
  qt6-base-dev qt6-base-dev-tools libgl-dev libxcb1-dev
  libplist-dev libplist++-dev
  libgtest-dev libgmock-dev libbenchmark-dev libproj-dev
  xvfb xauth libx11-6 libxdamage1
  desktop-file-utils appstream
  locales
  python3
)
packages+=("$@")
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
# The locales that tests of other numeric and date forms use, for the C library too.
for l in de_DE ja_JP; do
  if ! locale -a 2>/dev/null | grep -qi "^$l.utf-\?8$"; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo sed -i "s/^# *\($l.UTF-8 UTF-8\)/\1/" /etc/locale.gen
    $sudo locale-gen
  fi
done

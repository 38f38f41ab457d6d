#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need. Idempotent: does
# nothing when every package is already there.
set -euo pipefail
packages=(
  cmake g++ make pkg-config libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev libqt6openglwidgets6
  libgl1-mesa-dri libglu1-mesa-dev libespeak-ng-dev espeak-ng-data
  qt6-image-formats-plugins fonts-liberation2 fonts-dejavu-core xvfb xauth xdotool xclip poppler-utils
  lua5.4 time liblapack-dev python3-mpmath proj-bin clang libclang-rt-14-dev locales
  trayer  # a system tray under the virtual X server, for the tray test
  acl  # setfacl and getfacl: saving a script keeps its access-control entries
  # Help opens quor.pdf through the desktop's opener; zathura is a small PDF
  # viewer that xdg-open finds through its desktop entry.
  xdg-utils zathura zathura-pdf-poppler
)
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO=sudo
  $SUDO apt-get update -o DPkg::Lock::Timeout=300
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -o DPkg::Lock::Timeout=300 "${missing[@]}"
fi
# The tests read and write numbers under a decimal-comma locale; they make
# de_DE.UTF-8 themselves when it is missing, but once here is enough.
if ! locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO=sudo
  $SUDO localedef -i de_DE -f UTF-8 de_DE.UTF-8 || true
fi

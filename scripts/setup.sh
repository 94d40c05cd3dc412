#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the demo need,
# skipping those already present. Safe to run again.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config git
  libmotif-dev libxt-dev libx11-dev libxft-dev libxpm-dev libxtst-dev
  zlib1g-dev libtiff-dev libcgal-dev libgmp-dev libcminpack-dev
  libgtest-dev googletest
  clang libclang-rt-14-dev gfortran
  ghostscript xvfb xfonts-base xfonts-75dpi xfonts-100dpi x11-apps
  xdotool ncompress bzip2 gzip unzip
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "setup: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null

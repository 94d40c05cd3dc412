#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the demo need,
# skipping those already present, and generates the German locale (decimal
# comma) that the number-format tests run under. Safe to run again.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config git
  libmotif-dev libxt-dev libx11-dev libxft-dev libxpm-dev libxtst-dev
  zlib1g-dev libtiff-dev libtiff-tools libgif-dev libcgal-dev libgmp-dev libcminpack-dev
  libgtest-dev googletest
  clang libclang-rt-14-dev gfortran
  ghostscript xvfb xfonts-base xfonts-75dpi xfonts-100dpi x11-apps
  xdotool ncompress bzip2 gzip unzip locales python3-pil
)

# A locale whose decimal separator is a comma.
COMMA_LOCALE=de_DE.UTF-8

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# "locale -a" spells the code set in lower case without the dash.
if ! locale -a 2>/dev/null | grep -qix "${COMMA_LOCALE%%.*}.utf8"; then
  echo "setup: generating the locale $COMMA_LOCALE"
  line="$COMMA_LOCALE UTF-8"
  if grep -qE "^# *$line\$" /etc/locale.gen 2>/dev/null; then
    $SUDO sed -i -E "s/^# *($line)\$/\1/" /etc/locale.gen
  elif ! grep -qx "$line" /etc/locale.gen 2>/dev/null; then
    echo "$line" | $SUDO tee -a /etc/locale.gen >/dev/null
  fi
  $SUDO locale-gen >/dev/null
fi

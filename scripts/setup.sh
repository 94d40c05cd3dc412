#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the demo need,
# skipping those already present, and generates the locales the tests run
# under: German (decimal comma) for the number formats, French in UTF-8 and
# in Latin-1 for the help viewer's manual. Safe to run again.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config git
  libmotif-dev libxt-dev libxmu-dev libx11-dev libxft-dev libxpm-dev libxtst-dev
  zlib1g-dev libtiff-dev libtiff-tools libgif-dev libcgal-dev libgmp-dev libcminpack-dev
  libgtest-dev googletest
  clang libclang-rt-14-dev gfortran
  ghostscript xvfb xfonts-base xfonts-75dpi xfonts-100dpi x11-apps
  xdotool ncompress bzip2 gzip unzip locales python3-pil twm
)

# Locales the tests need, as "name code-set" lines of /etc/locale.gen: one
# whose decimal separator is a comma, and French in UTF-8 and in Latin-1.
LOCALES=("de_DE.UTF-8 UTF-8" "fr_FR.UTF-8 UTF-8" "fr_FR ISO-8859-1")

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

# "locale -a" spells the code set in lower case without the dash, and a
# Latin-1 locale without its code set.
generate=0
for entry in "${LOCALES[@]}"; do
  name=${entry%% *}
  codeset=${entry#* }
  short=${name%%.*}.$(echo "$codeset" | tr -d '-' | tr '[:upper:]' '[:lower:]')
  if locale -a 2>/dev/null | grep -qix -e "$short" -e "$name"; then
    continue
  fi
  echo "setup: adding the locale $entry"
  if grep -qE "^# *$entry\$" /etc/locale.gen 2>/dev/null; then
    $SUDO sed -i -E "s/^# *($entry)\$/\1/" /etc/locale.gen
  elif ! grep -qx "$entry" /etc/locale.gen 2>/dev/null; then
    echo "$entry" | $SUDO tee -a /etc/locale.gen >/dev/null
  fi
  generate=1
done
if [ "$generate" = 1 ]; then
  echo "setup: generating the locales"
  $SUDO locale-gen >/dev/null
fi

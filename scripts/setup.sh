#!/usr/bin/env bash
# Installs the Debian packages Ardeno needs, skipping those already present.
# Safe to run again.
#
#   scripts/setup.sh main   what building and running the programs needs,
#                           and ghostscript, which turns the demo's
#                           PostScript into a picture (scripts/demo.sh)
#   scripts/setup.sh test   that, and what the tests need: the test
#                           frameworks and tools (gdb for the stacks of a
#                           test that hangs, and to hold an Xvfb in a
#                           test of the rig), the Xvfb servers and their
#                           fonts, clang for the fuzz targets, lld for
#                           the test builds' links, gfortran for
#                           the client examples; it also generates the
#                           locales the tests run under: German (decimal
#                           comma) for the number formats, French in UTF-8
#                           and in Latin-1 for the help viewer's manual
#                           (scripts/test.sh). The default.
set -euo pipefail

mode=${1:-test}
case "$mode" in
  main|test) ;;
  *) echo "usage: $0 [main|test]" >&2; exit 2 ;;
esac

# Building and running the programs: the compiler and build tools, the
# libraries they link, the decompressors they start for compressed data
# files, and ghostscript for the demo's picture.
MAIN_PACKAGES=(
  build-essential cmake pkg-config
  libmotif-dev libxt-dev libxmu-dev libx11-dev libxft-dev libxpm-dev
  zlib1g-dev libtiff-dev libgif-dev libcgal-dev libgmp-dev libcminpack-dev
  gzip bzip2 ncompress
  ghostscript
)

# The tests only, one package a line.
TEST_PACKAGES=(
  git
  ninja-build
  lld
  libxtst-dev
  libtiff-tools
  libgtest-dev
  googletest
  clang
  libclang-rt-14-dev
  gfortran
  xvfb
  xfonts-base
  xfonts-75dpi
  xfonts-100dpi
  xdotool
  gdb
  locales
  python3-pil
  twm
  openbox
  fluxbox
  icewm
)

# Locales the tests need, as "name code-set" lines of /etc/locale.gen: one
# whose decimal separator is a comma, and French in UTF-8 and in Latin-1.
LOCALES=("de_DE.UTF-8 UTF-8" "fr_FR.UTF-8 UTF-8" "fr_FR ISO-8859-1")

PACKAGES=("${MAIN_PACKAGES[@]}")
if [ "$mode" = test ]; then
  PACKAGES+=("${TEST_PACKAGES[@]}")
fi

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

if [ "$mode" != test ]; then
  exit 0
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

# In a git checkout, commits go through the repository's own hooks
# (scripts/hooks: the commit-msg hook holds subjects to 72 characters).
# Outside one (an unpacked archive) there is nothing to set.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
if git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git -C "$root" config core.hooksPath scripts/hooks
  echo "setup: commits use the hooks in scripts/hooks"
fi

#!/usr/bin/env bash
# Installs the build into a scratch prefix, builds the example clients of
# examples/clients against the installed tree as a user does (pkg-config,
# C and Fortran) and runs them without a display, each writing its EPS file
# through the installed Ardeno_ob:
#   - the C program given the server's directory on its command line,
#   - the Fortran program given none, with ARDENO_SERVER_DIR naming it,
#   - the manual's C and Fortran examples, taken from its source texts in
#     both languages, with ARDENO_SERVER_DIR naming the directory, twice in
#     one folder, their standard output free of the server's words,
#   - the C program given neither: the library looks in the bin folder of
#     the configured prefix (CONFIGURED-BINDIR), which is not the scratch
#     one, so the start fails there naming that folder (or succeeds when a
#     server is installed there).
#
#   install_clients.sh SOURCE-DIR BUILD-DIR CMAKE C-COMPILER FORTRAN-COMPILER
#                      CONFIGURED-BINDIR BINDIR LIBDIR INCLUDEDIR [EXTRA-FLAGS]
# BINDIR, LIBDIR and INCLUDEDIR are the install directories under the prefix
# (GNUInstallDirs: bin, lib or lib/<multiarch>, include).
# EXTRA-FLAGS go to both compilers (the sanitizers of the build). A missing
# tool skips (exit 77) on a desk and fails under ARDENO_TEST_STRICT or CI.
set -euo pipefail
src=$1 build=$2 cmake=$3 cc=$4 fc=$5 configured_bindir=$6 bindir=$7 libdir=$8 includedir=$9
read -r -a extra <<<"${10:-}"

strict() {
  local v
  for v in "${ARDENO_TEST_STRICT:-}" "${CI:-}"; do
    [ -n "$v" ] && [ "$v" != 0 ] && [ "$v" != false ] && return 0
  done
  return 1
}
missing() {
  if strict; then
    echo "FAIL: missing $1 (ARDENO_TEST_STRICT)"
    exit 1
  fi
  echo "SKIP: missing $1"
  exit 77
}
fail() {
  echo "FAIL: $*"
  exit 1
}

command -v pkg-config >/dev/null || missing pkg-config
[ -n "$fc" ] && command -v "$fc" >/dev/null || missing "a Fortran compiler"
command -v gs >/dev/null || missing ghostscript

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix=$scratch/prefix
"$cmake" --install "$build" --prefix "$prefix" >"$scratch/install.log" 2>&1 ||
  fail "cmake --install: $(cat "$scratch/install.log")"
for f in "$bindir/Ardeno" "$bindir/Ardeno_ob" "$libdir/lib_Net_Ardeno.a" "$includedir/lib_Net_Ardeno.h" \
         "$libdir/pkgconfig/lib_Net_Ardeno.pc"; do
  [ -e "$prefix/$f" ] || fail "$f is not installed"
done
for f in "$bindir/Ardeno" "$bindir/Ardeno_ob"; do
  [ -x "$prefix/$f" ] || fail "$f is not executable"
done

export PKG_CONFIG_PATH=$prefix/$libdir/pkgconfig
read -r -a flags <<<"$(pkg-config --cflags --libs lib_Net_Ardeno)" || fail "pkg-config does not know lib_Net_Ardeno"
for v in prefix:"$prefix" libdir:"$prefix/$libdir" includedir:"$prefix/$includedir" bindir:"$prefix/$bindir"; do
  [ "$(pkg-config --variable="${v%%:*}" lib_Net_Ardeno)" = "${v#*:}" ] ||
    fail "the pkg-config file's ${v%%:*} is $(pkg-config --variable="${v%%:*}" lib_Net_Ardeno), not ${v#*:}"
done

cd "$scratch"
"$cc" -std=c11 -Wall -Wextra -Werror "$src/examples/clients/noisy_sine.c" "${flags[@]}" "${extra[@]}" -o noisy_sine ||
  fail "the C example does not build against the installed tree"
"$fc" -Wall "$src/examples/clients/noisy_sine.f90" "${flags[@]}" "${extra[@]}" -o noisy_sine_f ||
  fail "the Fortran example does not build against the installed tree"

# The servers write their settings under HOME, and open no display.
mkdir home
export HOME=$scratch/home
unset DISPLAY ARDENO_SERVER_DIR

# run NAME EPS PROGRAM [ARGUMENT...]: the program writes EPS, a valid
# PostScript page.
run() {
  local name=$1 eps=$2
  shift 2
  "$@" >"$name.out" 2>&1 || fail "$name exited with $?: $(cat "$name.out")"
  grep -q "noisy_sine: wrote $eps" "$name.out" || fail "$name: $(cat "$name.out")"
  [ -s "$eps" ] || fail "$name wrote no $eps"
  gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=nullpage "$eps" >"$name.gs" 2>&1 ||
    fail "$name: ghostscript rejects $eps: $(cat "$name.gs")"
  echo "$name: wrote $eps"
}
run c_argument c.eps ./noisy_sine "$prefix/$bindir" c.eps
ARDENO_SERVER_DIR=$prefix/$bindir run fortran_environment fortran.eps ./noisy_sine_f "" fortran.eps

# The manual's examples as printed in its source texts, both languages: the
# C program of 3.6 and the Fortran program of chapter 4, built as the
# manual says and run after the install, as the README's user runs them
# (the server directory in ARDENO_SERVER_DIR). Each prints nothing on its
# standard output, which holds the program's own words only.
for lang in en fr; do
  # C: the indented lines of 3.6, up to the next chapter.
  awk '/^3\.6  /{on=1; next} /^[0-9]\.  /{on=0} on && /^     /{print substr($0, 6)} on && /^$/{print ""}' \
    "$src/src/setup/manual/manual_${lang}2.txt" | sed -n '/^\/\*/,$p' >"manual_$lang.c"
  grep -q 'run_ardeno_no_display' "manual_$lang.c" || fail "no C example in manual_${lang}2.txt"
  # Fortran: the lines indented by six blanks from the first comment to "end program".
  awk '/^      ! /{on=1} on{print substr($0, 7)} /^      end program/{on=0}' \
    "$src/src/setup/manual/manual_${lang}3.txt" >"manual_$lang.f90"
  grep -q '^end program' "manual_$lang.f90" || fail "no Fortran example in manual_${lang}3.txt"
  "$cc" -std=c11 -Wall -Wextra -Werror "manual_$lang.c" "${flags[@]}" "${extra[@]}" -o "manual_${lang}_c" ||
    fail "the C example of manual_${lang}2.txt does not build against the installed tree"
  "$fc" -Wall "manual_$lang.f90" "${flags[@]}" "${extra[@]}" -o "manual_${lang}_f" ||
    fail "the Fortran example of manual_${lang}3.txt does not build against the installed tree"
  mkdir "manual_$lang" && cd "manual_$lang"
  eps=$(sed -n 's/.*send_create_eps(1, 1, 2, 0, "\([^"]*\)");.*/\1/p' "../manual_$lang.c")
  [ -n "$eps" ] || fail "the C example of manual_${lang}2.txt names no EPS file"
  # Twice in one folder: the second run replaces the file, leaves no other.
  for time in 1 2; do
    ARDENO_SERVER_DIR=$prefix/$bindir "../manual_${lang}_c" >c.out 2>c.err ||
      fail "the C example of manual_${lang}2.txt exited with $?: $(cat c.out c.err)"
    [ ! -s c.out ] || fail "the C example of manual_${lang}2.txt got on its standard output: $(cat c.out)"
    [ "$(ls)" = "$(printf '%s\n' c.err c.out "$eps" | sort)" ] ||
      fail "run $time of the C example of manual_${lang}2.txt left: $(ls)"
  done
  gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=nullpage "$eps" >gs.log 2>&1 ||
    fail "ghostscript rejects the $eps of manual_${lang}2.txt: $(cat gs.log)"
  ARDENO_SERVER_DIR=$prefix/$bindir "../manual_${lang}_f" >f.out 2>f.err ||
    fail "the Fortran example of manual_${lang}3.txt exited with $?: $(cat f.out f.err)"
  [ "$(cat f.out)" = "noisy_sine: wrote noisy_sine.eps" ] ||
    fail "the Fortran example of manual_${lang}3.txt said: $(cat f.out f.err)"
  gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=nullpage noisy_sine.eps >gs.log 2>&1 ||
    fail "ghostscript rejects the noisy_sine.eps of manual_${lang}3.txt: $(cat gs.log)"
  cd ..
  echo "manual ($lang): the C and Fortran examples built and wrote $eps and noisy_sine.eps"
done

# Neither: the configured prefix's bin folder.
if [ -x "$configured_bindir/Ardeno_ob" ]; then
  run c_installed installed.eps ./noisy_sine "" installed.eps
else
  if ./noisy_sine "" none.eps >none.out 2>&1; then
    fail "a server started from nowhere: $(cat none.out)"
  fi
  grep -qF "cannot start $configured_bindir/Ardeno_ob" none.out ||
    fail "the library did not look in $configured_bindir: $(cat none.out)"
  echo "no directory: the library looks in $configured_bindir"
fi

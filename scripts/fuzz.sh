#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer) in build-fuzz and runs each for at most a
# minute. Any crash, leak, sanitizer report or hang fails the script.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build="${ARDENO_FUZZ_BUILD:-$root/build-fuzz}"
seconds="${ARDENO_FUZZ_SECONDS:-50}"

targets=()
for src in tests/fuzz/fuzz_*.cpp; do
  [ -e "$src" ] && targets+=("$(basename "$src" .cpp)")
done
[ ${#targets[@]} -gt 0 ] || { echo "fuzz: no targets"; exit 0; }

CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DARDENO_FUZZ=ON -DARDENO_SANITIZE=ON -DARDENO_BENCH=OFF \
  -DCMAKE_C_FLAGS=-fsanitize=fuzzer-no-link -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link >/dev/null
cmake --build "$build" -j "$(nproc)" --target "${targets[@]}"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
status=0
for t in "${targets[@]}"; do
  corpus="$build/corpus/$t"
  mkdir -p "$corpus"
  if [ "$t" = fuzz_net_frame ] && [ ! -e "$corpus/seed-chunked" ]; then
    # Little-endian frames: a few small fields, and one text field long
    # enough to be chunked and acknowledged.
    printf '\x0c\x00\x00\x00\x03\x00\x00\x00\x01\x01\x00\x00\x00\x07\x00\x00\x00\x02\x01\x00\x00\x00\xc0\xe1\xe4\x00\xf9\xff\xff\xff\x05\x01\x00\x00\x00\x4e\x61\xbc\x00\x00\x00\x00\x00\xfc\xff' >"$corpus/seed-small"
    { printf '\x0f\x00\x00\x00\x01\x00\x00\x00\x00\x40\x9c\x00\x00'; head -c 40000 /dev/zero | tr '\0' a; } >"$corpus/seed-chunked"
  fi
  if [ "$t" = fuzz_command ] && [ ! -e "$corpus/seed-commands" ]; then
    # A command file with a data block, aliases, options, labels and brackets.
    printf 'Verbose\nSetAlias\nSetPaper Custom width=10 height=20\nDataBlock b <<\n1 2\n>> ReadFile File="DATABLOCK b" NColumns=2\nPlotText "a\\"b" 10%% 20%% Red Bold 2\nSendTo[EPS]File "x.ps" Landscape GrayScale \\\n  copies=2\n@T value @U x\n' >"$corpus/seed-commands"
  fi
  if [ "$t" = fuzz_command ] && [ ! -e "$corpus/seed-axes" ]; then
    # Axis and polar-axis lines in keyword and positional forms.
    printf 'Verbose\nXAxis Scale=Formula Formula="sqrt(x)" NewMin=0 NewMax=10 Min=0 Max=100\nYAxis Scale=Logarithm Min=1 Max=1000 Color=Red\nXLabel LabelStep=2 CFormat="%%.1f" List= 0.5 "low" 1.5 "high"\nYLabel 3 0.5 0 2 %%g\nXTitle "t" Height=1\nZLimits 0 1\nPolarAxis XCenter=0 YCenter=0 RadiusMax=1 LightGrid\nRadialAxis 30 0.5 0 2 1.5 1\nAzimuthAxis DeltaPhi=30 CLOCKWISE=Yes ORIGIN=LeftSideRight\nThetaList 10 20 abc 30\nPhiList\n' >"$corpus/seed-axes"
  fi
  if [ "$t" = fuzz_command ] && [ ! -e "$corpus/seed-annotations" ]; then
    # Annotation lines in keyword and positional forms.
    printf 'Verbose\nPlotText XStart=50%% YStart=0.3 Color=Red Style=Bold Height=2 Angle=30 Text="a\\nb"\nPlotText 1 2 Blue 2 45 \x27q\x27\nPlotLine XStart=10 YStart=0 XEnd=1 YEnd=80%% Color=Green Style=Dash Thickness=2\nPlotArrow 1 2 3%% 4 Red 3\nPlotBox 0 0 1 1 x\nPlotMark 1 2 Red Cross 5\nPlotAxis Location=Free XStart=10%% YStart=0.2 XEnd=0.9 YEnd=0.2 Scale=Formula Formula="x*2" Min=0 Max=1 Title="t" CFormat="%%.2f" List 0.5 "h"\nPlotAxis 5 0 0 1 1 Red 2 "t" 1.5 LABEL 0 5 1 1 0 0 1 %%.1f USERFORMULA x\nPlotAxis 7\n' >"$corpus/seed-annotations"
  fi
  if [ "$t" = fuzz_command ] && [ ! -e "$corpus/seed-pages" ]; then
    # Page annotations in keyword and positional forms, in inches too.
    printf 'Verbose\nPageText XStart=2 YStart=3 Color=Red Style=Bold Height=0.5 Angle=30 Text="a\\nb"\nPageText 1 2 Blue Bold 2 45 \x27q\x27\nPageText 10 -2 "x"\nSetUnit INCH\nPageBox XStart=1 YStart=1 XEnd=2 YEnd=2 Color=Green Style=Dash Thickness=0.1\nPageLine 1 2 3 4 Red Dash 0\nPageArrow XStart=1 YStart=1\nPageBox\n' >"$corpus/seed-pages"
  fi
  if [ "$t" = fuzz_command ] && [ ! -e "$corpus/seed-fits" ]; then
    # The fit commands and the fit-result format on the target's curve.
    printf 'Verbose\nFitResultFormat "%%.3f %%g|%%%%" c0,c1 STD\nPolynomial Order=2 Npoints=20 Min=0 Max=4 Replace\nFit Function=Poly 1 0 4 30 0.5 3 FIT_RESULT_AS_ANNOTATION=Yes XStart=10%% YStart=90%%\nSmooth WindowSize=3 Merge\nFit Function=Bezier InvertXY\nSpline Step=0.25 Min=0 Max=4\nAdvancedFit Formula="a*exp(-b*x)+c" Init="a=2,b=0.5" Error=1e-5\nAdvancedFit -1 0 0 50 0 1e-4 MERGE "a*x+b"\n' >"$corpus/seed-fits"
  fi
  if [ "$t" = fuzz_axis_formula ] && [ ! -e "$corpus/seed-formula" ]; then
    printf 'y=sqrt(x)+2**3**2*sin(x*-2)/(y+1' >"$corpus/seed-formula"
    printf '0 "a" 1.5 2 abc 3 "b c\n' >"$corpus/seed-list"
  fi
  if [ "$t" = fuzz_command_output ] && [ ! -e "$corpus/seed-eps" ]; then
    # Command files that write: an EPS of a data block with styles and a
    # title full of PostScript specials, a page of two cells, and a
    # signature and logo on an annotation window.
    printf 'Verbose\nDataBlock b <<\n1 2\n2 -3.5e10\n3 4\n>>\nReadFile File="DATABLOCK b" NColumns=2 XColumn=1 YColumn=2\nLineStyle Curve=1 Red Dash Thickness=2\nMarkStyle Curve=1 FCircle Size=3\nPlotTitle "a (b) c\\\\ d %% e" Height=1.2\nGrid Xgrid=Light Ygrid=Light\nSendToEPSFile File="x.eps" Color\n' >"$corpus/seed-eps"
    printf 'SetPaper Custom width=10 height=20\nDataBlock d <<\n0 1\n1 0\n>>\nReadFile "DATABLOCK d" NColumns=2\nDrawCell XStart=1 YStart=2 width=8 height=6 Landscape FitFrame GrayScale\nPlotTitle "cell )("\nDrawCell 1 10 8 6\nPageText 1 1 "t" 0.5\nPageBox 0.5 0.5 9.5 19.5 Blue 0.05\nPageArrow XStart=1 YStart=1 XEnd=4 YEnd=4\nSendToFile "page.ps" Landscape Black&White size=12 copies=3\n' >"$corpus/seed-cells"
    printf 'Inch\nAnnotationWindow\nSetSignature "me (x)"\nAddLogo "x.eps" 1 2 0.5 0.5\nPlotTitle "t"\nSendToEPSFile File="x"\nSendToPSFile File="p" size=1e30 copies=-4\n' >"$corpus/seed-logo"
  fi
  if [ "$t" = fuzz_read_gif ] && [ ! -e "$corpus/seed-gif" ]; then
    # A 1 x 1 GIF89a with a two-entry colour table.
    printf 'GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff\x2c\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00\x3b' >"$corpus/seed-gif"
  fi
  if [ "$t" = fuzz_read_tiff ] && [ ! -e "$corpus/seed-tiff" ]; then
    # A keep-colours byte, then a little-endian 2 x 2 8-bit grey TIFF padded
    # to the 256 bytes the reader asks for.
    { printf '\x01II*\x00\x08\x00\x00\x00\x09\x00'
      printf '\x00\x01\x03\x00\x01\x00\x00\x00\x02\x00\x00\x00\x01\x01\x03\x00\x01\x00\x00\x00\x02\x00\x00\x00'
      printf '\x02\x01\x03\x00\x01\x00\x00\x00\x08\x00\x00\x00\x03\x01\x03\x00\x01\x00\x00\x00\x01\x00\x00\x00'
      printf '\x06\x01\x03\x00\x01\x00\x00\x00\x01\x00\x00\x00\x11\x01\x04\x00\x01\x00\x00\x00\x7a\x00\x00\x00'
      printf '\x15\x01\x03\x00\x01\x00\x00\x00\x01\x00\x00\x00\x16\x01\x03\x00\x01\x00\x00\x00\x02\x00\x00\x00'
      printf '\x17\x01\x04\x00\x01\x00\x00\x00\x04\x00\x00\x00\x00\x00\x00\x00\x00\x40\x80\xff'
      head -c 178 /dev/zero; } >"$corpus/seed-tiff"
  fi
  if [ "$t" = fuzz_server_dispatch ] && [ ! -e "$corpus/seed-requests" ]; then
    # Little-endian requests: a data curve, error bars and a text.
    printf '\x0c\x00\x00\x00\x0a\x00\x00\x00\x01\x01\x00\x00\x00\x01\x00\x00\x00\x01\x01\x00\x00\x00\xff\xff\xff\xff\x01\x01\x00\x00\x00\x00\x00\x00\x00\x01\x01\x00\x00\x00\x03\x00\x00\x00\x01\x01\x00\x00\x00\xcb\x00\x00\x00\x01\x01\x00\x00\x00\x00\x00\x00\x00\x02\x03\x00\x00\x00\x80\x96\x98\x00\xf9\xff\xff\xff\x00\x2d\x31\x01\xf9\xff\xff\xff\x80\xc3\xc9\x01\xf9\xff\xff\xff\x02\x03\x00\x00\x00\x80\x96\x98\x00\xf9\xff\xff\xff\x00\x5a\x62\x02\xf9\xff\xff\xff\x00\x2d\x31\x01\xf9\xff\xff\xff\x01\x01\x00\x00\x00\x00\x00\x00\x00\x01\x01\x00\x00\x00\x01\x00\x00\x00\x57\x00\x00\x00\x0f\x00\x00\x00\x01\x01\x00\x00\x00\x01\x00\x00\x00\x01\x01\x00\x00\x00\xff\xff\xff\xff\x01\x01\x00\x00\x00\x00\x00\x00\x00\x01\x01\x00\x00\x00\x02\x00\x00\x00\x01\x01\x00\x00\x00\x03\x00\x00\x00\x01\x01\x00\x00\x00\x03\x00\x00\x00\x01\x01\x00\x00\x00\x00\x00\x00\x00\x01\x01\x00\x00\x00\x00\x00\x00\x00\x02\x02\x00\x00\x00\x80\x96\x98\x00\xf9\xff\xff\xff\x00\x2d\x31\x01\xf9\xff\xff\xff\x02\x02\x00\x00\x00\x00\x2d\x31\x01\xf9\xff\xff\xff\x80\xc3\xc9\x01\xf9\xff\xff\xff\x02\x02\x00\x00\x00\x40\x4b\x4c\x00\xf9\xff\xff\xff\x40\x4b\x4c\x00\xf9\xff\xff\xff\x01\x01\x00\x00\x00\x00\x00\x00\x00\x01\x01\x00\x00\x00\x00\x00\x00\x00\x01\x01\x00\x00\x00\x01\x00\x00\x00\x01\x01\x00\x00\x00\x01\x00\x00\x00\x29\x00\x00\x00\x06\x00\x00\x00\x01\x01\x00\x00\x00\x01\x00\x00\x00\x01\x01\x00\x00\x00\x64\x00\x00\x00\x01\x01\x00\x00\x00\x02\x00\x00\x00\x02\x01\x00\x00\x00\x40\x4b\x4c\x00\xf9\xff\xff\xff\x02\x01\x00\x00\x00\x40\x4b\x4c\x00\xf9\xff\xff\xff\x00\x03\x00\x00\x00\x68\x69\x00' >"$corpus/seed-requests"
  fi
  if [ "$t" = fuzz_server_dispatch ] && [ ! -e "$corpus/seed-sibling" ]; then
    # The sibling program's start: colour cells 11 and colour tables 18,
    # then tables 18 with seven fields and curves 19 for the dispatcher.
    { printf '\x0b\x00\x00\x00\x03\x00\x00\x00\x01\x01\x00\x00\x00\x04\x00\x00\x00'
      printf '\x01\x02\x00\x00\x00\x01\x00\x00\x00\x02\x00\x00\x00\x00\x02\x00\x00\x00\x05\x06'
      printf '\x12\x00\x00\x00\x03\x00\x00\x00\x01\x01\x00\x00\x00\x00\x00\x00\x00'
      printf '\x04\x01\x00\x00\x00'; head -c 12 /dev/zero; printf '\x04\x01\x00\x00\x00'; head -c 12 /dev/zero
      printf '\x12\x00\x00\x00\x07\x00\x00\x00\x01\x01\x00\x00\x00\x00\x00\x00\x00'
      printf '\x04\x01\x00\x00\x00'; head -c 12 /dev/zero; printf '\x04\x01\x00\x00\x00'; head -c 12 /dev/zero
      printf '\x03\x01\x00\x00\x00\x00\x00'
      for k in 1 2 3; do printf '\x03\x02\x00\x00\x00\x10\x00\xff\x00'; done
      printf '\x13\x00\x00\x00\x03\x00\x00\x00'
      for k in 1 2 3; do printf '\x03\x00\x01\x00\x00'; head -c 512 /dev/zero; done; } >"$corpus/seed-sibling"
  fi
  if [ "$t" = fuzz_surface ] && [ ! -e "$corpus/seed-grid" ]; then
    # Four selector bytes, then a text grid, X Y Z rows, a binary grid and
    # raw points.
    printf '\x00\x04\x03\x00 1 2 3 4\n5 6 7 8\n9 10 11 12\n' >"$corpus/seed-grid"
    printf '\x02\x00\x01\x02 0 0 1\n1 0 2\n0 1 3\n1 1 4\n0.5 0.5 9\n' >"$corpus/seed-xyz"
    printf '\x03\x03\x02\x01\x01\x02\x03\x04\x05\x06' >"$corpus/seed-bin"
    printf '\x07\x10\x10\x05\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a\x0b\x0c' >"$corpus/seed-points"
  fi
  if [ "$t" = fuzz_lut_file ] && [ ! -e "$corpus/seed-pixel" ]; then
    # A pixel LUT with comments and skipped lines, and a value-range LUT.
    printf '# grey\n0 0 0 0\n  # x\n12 255 7 300\n300 1 1 1\n5 -1 0 0\n\t9 9 9 9\n255 255 255 255\n' >"$corpus/seed-pixel"
    printf '0.0 10.0 255 0 0\n10 2.5e1 0 255 0\n-1e3 -5 1 2 3\n' >"$corpus/seed-range"
  fi
  log="$build/$t.log"
  echo "fuzz: $t for ${seconds}s"
  # The outer limit only catches a fuzzer that does not stop by itself.
  if timeout -k 5 $((seconds + 10)) "$build/tests/fuzz/$t" -max_total_time="$seconds" \
       -max_len=70000 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
       -artifact_prefix="$build/" "$corpus" >"$log" 2>&1; then
    tail -n 3 "$log"
  else
    echo "fuzz: $t FAILED (log $log)"
    tail -n 40 "$log"
    status=1
  fi
done
exit $status

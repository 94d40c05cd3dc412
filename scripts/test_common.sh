# Sourced by test.sh and fuzz.sh.

# ccache, when there, serves unchanged files from earlier builds: the
# arguments that make cmake use it.
# The builds precompile headers; ccache serves the files compiled with one
# only when told to hash the header's content and not its defines and time
# (no source of ours reads __DATE__ or __TIME__), and, for Clang, when the
# header holds no time stamp (-fno-pch-timestamp, in fuzz.sh).
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:+$CCACHE_SLOPPINESS,}pch_defines,time_macros"
fi

# `configure BUILD CMAKE-ARGUMENT...` configures the build folder BUILD from
# the checkout with Ninja (scripts/setup.sh installs it). Ninja starts the
# compiles of a library as soon as their headers are there, where the
# makefiles wait for every library below it to be linked: on eight cores
# the three builds of the test command take about a third less time. A
# folder configured earlier for another generator is configured afresh
# (its objects are rebuilt, from ccache when there).
configure() {
  local dir=$1 cache
  shift
  cache="$dir/CMakeCache.txt"
  if [ -f "$cache" ] && ! grep -qx 'CMAKE_GENERATOR:INTERNAL=Ninja' "$cache"; then
    echo "build: $dir was made for another generator; configuring it afresh for Ninja"
    rm -rf "$cache" "$dir/CMakeFiles"
  fi
  cmake -G Ninja -S . -B "$dir" "$@" >/dev/null
}

# `stage NAME` ends the running stage, printing its wall time and CPU time
# (user + system of the shell and the programs it ran, as the kernel counts
# them; a program still running in the background counts when it ends), and
# starts the next; `stage ""` ends the last.
stage_wall=0 stage_cpu=0 stage_name=""
stage_ticks=$(getconf CLK_TCK)
stage() {
  local now cpu
  now=$(date +%s.%N)
  # Fields 14 to 17 of /proc/PID/stat: the CPU time of the shell and of its
  # waited-for children.
  cpu=$(awk -v t="$stage_ticks" '{ printf "%.2f", ($14 + $15 + $16 + $17) / t }' "/proc/$$/stat")
  if [ -n "$stage_name" ]; then
    awk -v n="$stage_name" -v w="$now" -v w0="$stage_wall" -v c="$cpu" -v c0="$stage_cpu" \
        -v l="$(cut -d' ' -f1-3 /proc/loadavg)" \
      'BEGIN { printf "stage: %s took %.0f s wall, %.0f CPU-s (load %s)\n", n, w - w0, c - c0, l }'
  fi
  stage_name=$1 stage_wall=$now stage_cpu=$cpu
}

# Shared by the scripts: the compiler cache settings and the program's build.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export CCACHE_BASEDIR="$root"
export CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime"
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-8G}"
export CCACHE_COMPILERCHECK=content
# On a miss the cache keys the result by the dependency file the compiler
# writes anyway, instead of running the preprocessor over every file first:
# a cold build no longer pays for preprocessing each file twice.
export CCACHE_DEPEND=1
jobs=${ZELMORA_JOBS:-$(nproc 2>/dev/null || echo 2)}

# The program's own build, as scripts/run makes it. scripts/test builds its
# tests and benchmarks in the same folder with the same flags, so that what
# the tests check is what a user runs, compiled once. A folder configured
# by scripts/test keeps its tests; a first configure here leaves them out.
program_build="$root/build/release"
build_program() {
  local first=()
  [ -f "$program_build/CMakeCache.txt" ] || first=(-DZELMORA_BUILD_TESTS=OFF)
  cmake -S "$root" -B "$program_build" -G Ninja -DCMAKE_BUILD_TYPE=Release "${first[@]}" >/dev/null
  cmake --build "$program_build" -j "$jobs" --target zelmora-plotforge
}

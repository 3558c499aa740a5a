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

# The program's own build, as scripts/run makes it: the test script builds
# it the same way so that a build that would fail for a user fails the tests.
program_build="$root/build/release"
build_program() {
  cmake -S "$root" -B "$program_build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZELMORA_BUILD_TESTS=OFF >/dev/null
  cmake --build "$program_build" -j "$jobs"
}

# Shared by scripts/test and scripts/run: the compiler cache settings.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export CCACHE_BASEDIR="$root"
export CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime"
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-8G}"
export CCACHE_COMPILERCHECK=content
jobs=${ZELMORA_JOBS:-$(nproc 2>/dev/null || echo 2)}

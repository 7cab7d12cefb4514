#!/usr/bin/env bash
# Configures (once) and builds with both cores. Usage: tools/build.sh [BUILD_DIR [CMAKE_ARGS...]]
# (default build/). With `--target T...` after a "--", builds only those targets.
set -euo pipefail
cd "$(dirname "$0")/.."

dir=${1:-build}
[ $# -gt 0 ] && shift
configure=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do configure+=("$1"); shift; done
[ $# -gt 0 ] && shift # the "--"

generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)

# Warnings are errors here, so that they are caught before a change lands (QVR_WERROR=0 in the
# environment turns that off); a person running cmake by hand keeps them as warnings.
werror=ON
[ "${QVR_WERROR:-1}" = 0 ] && werror=OFF

if [ ! -f "$dir/CMakeCache.txt" ]; then
  cmake -S . -B "$dir" "${generator[@]}" "${launcher[@]}" -DQVR_WERROR="$werror" "${configure[@]}"
elif ! grep -qx "QVR_WERROR:BOOL=$werror" "$dir/CMakeCache.txt"; then
  cmake -S . -B "$dir" -DQVR_WERROR="$werror" >/dev/null
fi
cmake --build "$dir" --parallel "$(nproc)" "$@"

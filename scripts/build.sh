#!/usr/bin/env bash
# Configures and builds one of the named configurations of CMakePresets.json into its folder
# (`scripts/build.sh test` builds build-test/), or the plain configuration into any other folder
# (build/ by default). Further arguments go to the configure step.
set -euo pipefail
cd "$(dirname "$0")/.."
name=${1:-build}
shift || true
# ccache, where the machine has it, lets a fresh clone reuse what another checkout compiled.
# CMake takes the launchers from the environment when it first configures a folder.
if command -v ccache >/dev/null; then
  export CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=1
  export CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache
fi
if cmake --list-presets=configure | grep -qF "\"$name\""; then
  cmake --preset "$name" "$@" >/dev/null
  cmake --build --preset "$name" -j"$(nproc)"
else
  cmake -S . -B "$name" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  cmake --build "$name" -j"$(nproc)"
fi

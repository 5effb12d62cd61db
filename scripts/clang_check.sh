#!/usr/bin/env bash
# Builds the product libraries and programs with clang, every warning an error: run it before
# landing (CI builds with GCC only).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-clang"
launcher=()
if command -v ccache >/dev/null; then
  export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=true
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DFR_TESTS=OFF -DFR_WERROR=ON "${launcher[@]}" >/dev/null
cmake --build "$build" -j "$(nproc)" -- -k 0

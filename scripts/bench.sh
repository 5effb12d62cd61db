#!/usr/bin/env bash
# Sets up the machine, installs the programs the benchmarks compare against (benchmark-only: the
# build and the tests do not need them), builds the benchmarks in Release and runs the
# tetrahedral mesher's side-by-side benchmark. Arguments are passed on to bench_mesher (for
# example: quick, shape=cube, reps=3).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# The outside tetrahedral meshers bench_mesher runs as child processes beside ours.
bash "$root/scripts/setup.sh" tetgen gmsh

build="$root/build-bench"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DFR_BENCH=ON -DFR_TESTS=ON \
  >/dev/null
cmake --build "$build" -j "$(nproc)" -t bench_mesher
"$build/bench/mesher/bench_mesher" "$@"

#!/usr/bin/env bash
# Sets up the machine, installs the programs the benchmarks compare against (benchmark-only: the
# build and the tests do not need them), builds the benchmarks in Release and runs the
# tetrahedral mesher's side-by-side benchmark. Arguments are passed on to bench_mesher (for
# example: quick, shape=cube, reps=3).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"

# The outside tetrahedral mesher bench_mesher runs as a child process beside ours.
packages=(tetgen)
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "bench: installing ${missing[*]}"
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends \
    "${missing[@]}"
fi

build="$root/build-bench"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DFR_BENCH=ON -DFR_TESTS=ON \
  >/dev/null
cmake --build "$build" -j "$(nproc)" -t bench_mesher
"$build/bench/mesher/bench_mesher" "$@"

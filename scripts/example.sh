#!/usr/bin/env bash
# Sets up the machine, builds the programs and runs the bundled example: the direct solver on
# a unit block.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"

build="$root/build"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DFR_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)"

# The solver writes its files next to its command file: run it on a copy.
work=$(mktemp -d)
cp "$root/examples/block.tul" "$work/"
cd "$work"
status=0
"$build/solver/main/tul_gauss" -file block.tul || status=$?
echo "example: tul_gauss ended with status $status; its files are in $work"
exit "$status"
